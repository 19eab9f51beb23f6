#pragma once
// The keyboard's main controller: it builds the keyboard's views (base
// view, key pad, suggestion strip, control pad), keeps their frames for
// the keyboard size and the space-bar row, applies settings, and turns the
// touch classifier's gestures into engine actions through the engine
// manager, whose control delegate it is.

#include "VNSuggestionViewController.h"
#include "VNSuggestionViewDelegate.h"
#include "VantleBaseView.h"
#include "VantleControlPadVC.h"
#include "VantleControlPadVCDelegate.h"
#include "VantleKeyPadView.h"
#include "VantleKeyPadViewDelegate.h"
#include "VantleThemeManager.h"

#include <NotificationCenter.h>
#include <RunLoop.h>
#include <TextDocumentProxy.h>
#include <UIGestureRecognizer.h>
#include <UILabel.h>
#include <UIViewController.h>
#include <VNDictionaryManager.h>
#include <VantleEngineManager.h>
#include <VantleEngineManagerControlDelegate.h>
#include <VantleEventManager.h>
#include <VantleKeyboardExtensionInputVCDelegate.h>
#include <VantleMultiGestureRecognizer.h>
#include <VantleMultiGestureRecognizerDelegate.h>

#include <memory>
#include <optional>
#include <string>

namespace vantle {

inline constexpr const char* VANTLE_IN_EXTENSION = "VANTLE_IN_EXTENSION";
inline constexpr const char* VANTLE_NOTIFICATION_PLAY_SOUND = "VANTLE_NOTIFICATION_PLAY_SOUND";
inline constexpr const char* VANTLE_NOTIFICATION_NEXT_KEYBOARD = "VANTLE_NOTIFICATION_NEXT_KEYBOARD";
inline constexpr const char* VANTLE_PLAY_SWIPE_SOUND = "playSwipeSound";
inline constexpr const char* VANTLE_PLAY_TOCK_SOUND = "playTockSound";

// keyboardSizeVN values.
enum VNKeyboardSize : int {
    VNKeyboardSize_LARGE = 0,
    VNKeyboardSize_ORIGINAL = 1,
    VNKeyboardSize_SMALL = 2,
};

inline constexpr const char* kNextKeyboardHint = "Tap and hold 123\n to switch to next keyboard";
inline constexpr const char* kSpacebarOnHint = "Swipe up with two fingers\n to display spacebar";
inline constexpr const char* kLanguageSwitchFailedMessage = "Oops language switching failed!";

class VantleViewController : public UIViewController,
                             public VantleEngineManagerControlDelegate,
                             public VantleControlPadVCDelegate,
                             public VantleKeyPadViewDelegate,
                             public VNSuggestionViewDelegate,
                             public VantleMultiGestureRecognizerDelegate,
                             public UIGestureRecognizerDelegate {
public:
    static constexpr double kControlPadShare = 0.25;
    // How often the minimal-layout hints and the next-keyboard hint show.
    static constexpr int kHintShows = 2;
    static constexpr double kSpacebarHintDelay = 0.2;

    // Neither the client nor the proxy is owned: the extension's input
    // view controller owns this controller and lends it both.
    static std::shared_ptr<VantleViewController>
    initWithClient(VantleKeyboardExtensionInputVCDelegate* client, TextDocumentProxy* proxy);
    ~VantleViewController() override;

    // --- The height table -------------------------------------------------------
    // Points of keyboard height for a screen width, by device, width and
    // the size setting.
    static double getKeyboardHeightForWidth(double width);
    // The same for a given size setting rather than the stored one.
    static double getKeyboardHeightForWidth(double width, const std::string& sizeSetting);
    // 0 large, 1 original, 2 small; anything else raises NamedException
    // "InvalidKeyboardHeightString".
    static int getVNKeyboardSizeFromSettingString(const std::string& setting);
    CGRect obtainKeyboardFrame();

    // --- Layout -------------------------------------------------------------------
    void drawAllViewsInFrame(CGRect frame);
    void loadKeypadView();
    void viewWillLayoutSubviews() override;
    void _resizeKeyboardSubviews(CGRect frame);
    void respondToSizeChange(CGSize size);
    void respondToTraitChange();
    void updateKeyboardInvisible(bool invisible, bool spacebarRowVisible);
    void showKeyboardWithSpacebar();
    void showKeyboardMinimal();
    void setKeyboardLayoutState(VantleKeyboardLayoutState state);
    UIInterfaceOrientationMask supportedInterfaceOrientations() const override;
    void viewDidAppear(bool animated) override;
    void handleMemoryWarning();

    // --- Gestures and pages --------------------------------------------------------
    void enableGestures();
    // Keyboard ids by the field: no auto-correction → 4; the keyboard
    // types 0–9 by table; any other number → 1.
    static VNKeyboardID keyboardIDForKeyboardType(int keyboardType, int autocorrectionType);
    static VNKeyboardID keyboardIDForField(const TextDocumentProxy* proxy);
    // The page after and before a page, for a field whose own page is
    // fieldID: letters → numbers → symbols → letters; other pages stay.
    static VNKeyboardID nextKeyboardID(VNKeyboardID current, VNKeyboardID fieldID);
    static VNKeyboardID previousKeyboardID(VNKeyboardID current, VNKeyboardID fieldID);
    VNKeyboardID nextKeyboardID() const;
    VNKeyboardID previousKeyboardID() const;
    void keyboardIDNeedsChange(VNKeyboardID keyboardID);
    void configureKeyboardTextInputTrait(TextDocumentProxy* proxy);
    // The installed language after (or before) the current one, wrapping
    // round, becomes the language setting; nothing when the current one is
    // not installed.
    void fastSwitchToNextLanguage(bool next);
    // A language that fails to load leaves the one before it loaded and
    // its code stored, and says so on the key pad.
    void _setLanguagePack(const std::string& code);
    void showLanguage();
    std::string getNearestCharForPoint(CGPoint point, VNKeyboardID keyboardID);
    bool pointIsInControlPad(CGPoint pointInBaseView) const;
    void sendSpace(float velocity);
    void sendBackspace(float velocity);
    void sendReturn();
    // What a touch that ends leaves undone: the popped key goes back.
    void endActionsNotCompleted();

    // --- Status line -------------------------------------------------------------------
    // A line over the key pad in place of the strip, gone after 0.5 s (left
    // up while the screen reader runs). A newer line takes the place of the
    // one shown; the strip returns once no line is left.
    static constexpr double kStatusLineSeconds = 0.5;
    static constexpr double kStatusLineHeight = 14;
    void showStatusLine(const std::string& text);
    UILabel* statusLine() const { return statusView_.get(); }

    // --- VantleMultiGestureRecognizerDelegate --------------------------------------------
    void handleTap(const UITouchPtr& touch) override;
    void handleTapBegan(const UITouchPtr& touch) override;
    void handleTapEnded(const UITouchPtr& touch) override;
    void handleTapAndHoldBegan(const UITouchPtr& touch) override;
    void handleTapAndHoldMoved(const UITouchPtr& touch) override;
    void handleTapAndHoldEnded(const UITouchPtr& touch) override;
    void handleSwipeAndHoldBegan(int direction, const UITouchPtr& touch) override;
    void handleSwipeAndHoldContinued(int direction, const UITouchPtr& touch) override;
    void handleSwipe(int direction, const UITouchPtr& withTouch) override;
    void handleSwipe(int direction, int withNumberOfTouches,
                     const std::vector<UITouchPtr>& withTouches) override;
    bool shouldUseFastHoldSpeed(const UITouchPtr& touch) override;

    // --- UIGestureRecognizerDelegate -------------------------------------------------------
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer& recognizer,
                                                            UIGestureRecognizer& other) override;

    // --- VantleKeyPadViewDelegate, VNSuggestionViewDelegate, VantleControlPadVCDelegate ---
    VantleKeyMap getKeyMapForSize(CGSize size) override;
    void sendAccentedKeyPress(const std::string& accent, CGPoint point) override;
    int getVantleKeyboardSize() const override { return keyboardSizeVN_; }
    UIFont getKeypadFont() const override;
    bool isInLandscape() const override;
    void controlPadSpaceTapped() override;
    void controlPadBackspaceTapped() override;
    void controlPadReturnTapped() override;
    void controlPadTextTapped(const std::string& text, CGPoint point) override;
    void controlPadShiftTapped() override;
    void controlPadShiftDoubleTapped() override;
    void controlPadNextPageTapped() override;
    void controlPadPreviousPageTapped() override;
    void controlPadNextInputMode() override;
    void controlPadLanguageSwipe(bool next) override;
    void controlPadSwipe(int direction) override;

    // --- VantleEngineManagerControlDelegate -----------------------------------------------
    void noNextSuggestion() override {}
    void noPreviousSuggestion() override {}
    void showSuggestions(const std::vector<std::string>& suggestions, int selectedIndex,
                         VNSuggestionsType type) override;
    void selectSuggestionWithIndex(int index) override;
    void dictionaryModifiedWithEvent(VNDictionaryChangeEvent event,
                                     const std::string& word) override;
    void enableReturnKeyNow() override {}
    // There is no emoji pad here: this puts the keyboard back as leaving
    // it would (a letter page, the layout settings, the touch classifier
    // when it is missing) and announces the keyboard.
    void undoUserInvokedEmojiKeyboard() override;
    // Drops the views and the services and leaves the parent; safe to run again.
    void teardown() override;
    VNKeyboardID keyboardID() const override { return keyboardID_; }
    void setKeyboardID(VNKeyboardID keyboardID) override { keyboardID_ = keyboardID; }
    VantleKeyboardLayoutState keyboardLayoutState() const override { return keyboardLayoutState_; }
    VantleKeyboardLayoutState getKeyboardState() const override { return keyboardLayoutState_; }

    // --- Fields ------------------------------------------------------------------------------
    int keyboardSizeVN() const { return keyboardSizeVN_; }
    CGRect keyPadFrame() const { return keyPadFrame_; }
    double extensionHeight() const { return extensionHeight_; }
    double controlPadHeight() const { return controlPadHeight_; }
    VantleKeyboardExtensionInputVCDelegate* extensionInputVCDelegate() const { return client_; }
    VNDictionaryManager* dictionaryManager() const { return dictionaryManager_; }
    // Not owned: the extension's input view controller makes the word lists.
    void setDictionaryManager(VNDictionaryManager* manager) { dictionaryManager_ = manager; }
    VantleEngineManager* vantleEngineManager() const { return vantleEngineManager_; }
    VantleKeyPadView* keyPadView() const { return keyPadView_.lock().get(); }
    VantleBaseView* keyboardBaseView() const { return keyboardBaseView_.lock().get(); }
    VantleControlPadVC* controlPadVC() const { return controlPadVC_.get(); }
    VantleEventManager* eventManager() const { return eventManager_; }
    VNSuggestionViewController* suggestionVC() const { return suggestionVC_.get(); }
    VantleThemeManager* myThemeManager() const { return myThemeManager_.get(); }
    CGRect keyboardFrame() const { return keyboardFrame_; }
    bool isGestureHandlingEnabled() const { return isGestureHandlingEnabled_; }
    bool isAllowingKeyTaps() const { return isAllowingKeyTaps_; }
    TextDocumentProxy* textDocumentProxy() const { return proxy_; }
    std::shared_ptr<VantleTheme> currentTheme() const;

private:
    VantleViewController(VantleKeyboardExtensionInputVCDelegate* client, TextDocumentProxy* proxy);
    void construct();
    void _settingsChanged(const Notification& notification);
    void inExtension(const Notification& notification);
    void playSound(const Notification& notification);
    bool storedBool(const char* key) const;
    CGPoint keyPadPoint(CGPoint pointInBaseView) const;
    CGPoint controlPadPoint(CGPoint pointInBaseView) const;
    static CGPoint originOf(const UITouchPtr& touch);
    static CGPoint currentOf(const UITouchPtr& touch);
    void detachFromServices();
    // Attaches the touch classifier to the base view unless it has one.
    void attachGestureRecognizer();
    // A one-finger swipe's action by the direction table, and the home
    // row's sweep.
    void swipeAction(int direction, const UITouchPtr& touch);
    void removeStatusLine(const std::shared_ptr<UILabel>& line);
    void scheduleStatusLineRemoval();
    void voiceOverStatusChanged();

    int keyboardSizeVN_ = VNKeyboardSize_ORIGINAL;
    CGRect keyPadFrame_{};
    double extensionHeight_ = 0;
    double controlPadHeight_ = 0;
    // The status line shown over the key pad in place of the strip.
    std::shared_ptr<UILabel> statusView_;
    RunLoop::TaskHandle statusRemoval_;
    VantleKeyboardLayoutState keyboardLayoutState_ = VantleKeyboardLayoutState_UNKNOWN;
    VNKeyboardID keyboardID_ = kVNKeyboardIDQWERTY;
    VantleKeyboardExtensionInputVCDelegate* client_ = nullptr;
    TextDocumentProxy* proxy_ = nullptr;
    VNDictionaryManager* dictionaryManager_ = nullptr;
    VantleEngineManager* vantleEngineManager_ = nullptr;
    std::weak_ptr<VantleKeyPadView> keyPadView_;
    std::weak_ptr<VantleBaseView> keyboardBaseView_;
    std::shared_ptr<VantleControlPadVC> controlPadVC_;
    VantleEventManager* eventManager_ = nullptr;
    std::shared_ptr<VNSuggestionViewController> suggestionVC_;
    std::unique_ptr<VantleThemeManager> myThemeManager_;
    CGRect keyboardFrame_{};
    bool isGestureHandlingEnabled_ = false;
    bool isAllowingKeyTaps_ = false;
    // The theme the views were drawn with, kept after the manager goes.
    std::shared_ptr<VantleTheme> drawnTheme_;
    std::shared_ptr<VantleMultiGestureRecognizer> recognizer_;
    RunLoop::TaskHandle spacebarHint_;
    // Where the touch being held began: on the control pad, or the keys.
    bool holdInControlPad_ = false;
    bool tornDown_ = false;
};

} // namespace vantle
