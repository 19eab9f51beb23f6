#pragma once
// The view that draws the letter keys. It holds no typing logic: it asks
// its delegate for the engine's key map of its size, puts a key face on
// each key centre, pops keys up as they are touched, shows the accent
// pop-up of a long tap and hands the chosen accent back, draws the short
// touch trace, shows passing messages over the home row and sweeps the
// home row after a swipe.
//
// One container of key faces is kept per keyboard id and reused when the
// keyboard comes back; the label and accent maps describe the current one.

#include "VantleKey.h"
#include "VantleKeyPadViewDelegate.h"
#include "VantleTheme.h"

#include <NotificationCenter.h>
#include <RunLoop.h>
#include <UIButton.h>
#include <UILabel.h>
#include <UITouch.h>
#include <UIView.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class VantleKeyPadView : public UIView {
public:
    static constexpr double kKeyCornerRadius = 2;
    static constexpr int kTouchTraceTag = 123;
    // The delay before a message fades out again, once it has faded in.
    static constexpr double kMessageShownSeconds = 1.6;

    // The delegate is not owned; its owner clears it before going away.
    VantleKeyPadView(CGRect frame, std::shared_ptr<VantleTheme> theme,
                     VantleKeyPadViewDelegate* delegate, int keyboardID);
    ~VantleKeyPadView() override;

    bool isAccentedViewVisible() const { return isAccentedViewVisible_; }
    VantleKeyPadViewDelegate* delegate() const { return delegate_; }
    void setDelegate(VantleKeyPadViewDelegate* delegate) { delegate_ = delegate; }
    const UIFont& currentFont() const { return currentFont_; }
    const std::shared_ptr<VantleTheme>& currentTheme() const { return currentTheme_; }
    UIView* homeRowView() const { return homeRowView_.lock().get(); }
    const std::map<std::string, std::vector<std::string>>& keyToAccentsMap() const {
        return keyToAccentsMap_;
    }
    UIView* keysContainerView() const { return keysContainerView_.get(); }
    // The face of a label on the current keyboard; null when it has none.
    VantleKey* keyViewForLabel(const std::string& label) const;
    std::vector<std::string> labels() const;
    UIView* accentedCharsView() const { return accentedCharsView_.lock().get(); }
    VantleKey* lastPoppedKey() const { return lastPoppedKey_.lock().get(); }
    double popHeight() const { return popHeight_; }
    double homeRowHeight() const { return homeRowHeight_; }
    // The id of the keyboard shown.
    int keyboardID() const { return keyboardID_; }

    // --- Key map and containers -----------------------------------------------
    void switchToKeypadForKeyboard(int keyboardID);
    void clearKeypadViewCache();
    void updateCurrentKeyMap();
    std::shared_ptr<UIView> createKeyContainerViewForKeymap(const VantleKeyMap& keyMap);
    void setFrameForNewKeymap(const VantleKeyMap& keyMap);

    // --- Pop and lift -----------------------------------------------------------
    // The side is not used.
    void popupKey(const std::string& label, int side);
    void longPressPopupKeyView(VantleKey* key);
    void restoreKey(VantleKey* key, double duration, double delay);
    // Puts the last popped key back, as a touch ends.
    void restoreLastPoppedKey();

    // --- Accent pop-up -------------------------------------------------------------
    void longTapForKey(const std::string& label);
    // The point in the coordinates of the key pad's superview (the base view).
    void longTapMoved(CGPoint point);
    // The point in the key pad's coordinates.
    void longTapEnded(CGPoint point);
    // The accent whose centre is nearest the point across, within one
    // accent's width; none without a pop-up or with no accent in reach.
    std::optional<std::string> findAccentForPoint(CGPoint point) const;
    UILabel* findAccentViewForPoint(CGPoint point) const;
    // Positions alternately right and left of a point, a key width apart:
    // x, x + w, x − w, x + 2w, …
    static std::vector<double> getXPosAround(double x, double keyWidth, std::size_t count);
    bool isWithinBound(double x) const;
    std::shared_ptr<UILabel> _makeAccentKeyView(const std::string& accent) const;
    std::shared_ptr<VantleKey> _getKeyViewWithString(const std::string& label, CGPoint point) const;

    // --- Touch trace ------------------------------------------------------------------
    std::shared_ptr<UIButton> touchTrackForKey(const VantleKey& key) const;
    void doTouchTraceForKey(UIView& view, bool sharp, int keyboardLayout);
    void clearTouchTrace(UIView& trace, bool sharp);

    // --- Messages and the home row -----------------------------------------------------
    void displayMsgView(const std::string& text);
    void dismissMsgView(const std::shared_ptr<UILabel>& label);
    void animateHomeRowBasedOnSwipe(int direction, const UITouchPtr& touch);

    // The messages' delayed dismissals; run when the keyboard is torn down.
    void cancelPendingTasks();

    void layoutSubviews() override;
    // The notice's object is the new theme's string: every key face of
    // every kept keyboard takes its colours, so that a keyboard shown
    // again later wears the theme too.
    void _handleThemeDidChange(const Notification& notification);

private:
    // The key geometry of an entry's centre.
    CGRect keyFrameAt(CGPoint centre) const;
    VantleKeyMap keyMapForFrame() const;
    void rebuildAccents(const VantleKeyMap& keyMap);
    void closeAccentPopup();
    void refreshFont();

    bool isAccentedViewVisible_ = false;
    VantleKeyPadViewDelegate* delegate_ = nullptr;
    UIFont currentFont_;
    std::shared_ptr<VantleTheme> currentTheme_;
    std::weak_ptr<UIView> homeRowView_;
    std::map<std::string, std::vector<std::string>> keyToAccentsMap_;
    std::shared_ptr<UIView> keysContainerView_;
    std::map<std::string, std::weak_ptr<VantleKey>> keysViewMp_;
    std::map<std::string, std::shared_ptr<UIView>> keyboardIDtoKeysViewMp_;
    std::weak_ptr<UIView> accentedCharsView_;
    std::vector<std::weak_ptr<UILabel>> accentViews_;
    std::weak_ptr<UILabel> highlightedAccent_;
    std::weak_ptr<VantleKey> lastPoppedKey_;
    double keyCornerRadius_ = kKeyCornerRadius;
    double popHeight_ = 0;
    double homeRowHeight_ = 0;
    int keyboardID_ = 0;
    std::vector<RunLoop::TaskHandle> pending_;
};

} // namespace vantle
