#pragma once
// The swipe tutorial: the user learns the keyboard's flicks on the screen
// itself. A leftward drag of the front view deletes "LEFT" letter by
// letter; a fast flick uncovers the back stage; a downward drag there
// scrolls a wheel of praise words and brings down the button that closes
// the tutorial through its delegate (TutorialViewControllerDelegate.h).
//
// Front view: 0 covered, 1 half open, 2 uncovered. Back stage (only while
// uncovered): 0 words hidden, 1 words shown. Going back to covered resets
// everything.

#include <CAGradientLayer.h>
#include <TutorialViewControllerDelegate.h>
#include <VNViewController.h>

#include <UIButton.h>
#include <UIGestureRecognizer.h>
#include <UILabel.h>
#include <UIPanGestureRecognizer.h>
#include <UIScrollView.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

class TutorialViewController : public VNViewController,
                               public UIGestureRecognizerDelegate,
                               public UIScrollViewDelegate {
public:
    // How far a vertical drag goes for one word.
    static constexpr double kPointsPerWord = 60;
    static constexpr double kLongestAnimation = 0.3;
    static constexpr double kLetterFadeDuration = 0.15;
    static constexpr double kCursorBlinkDuration = 0.5;
    static constexpr double kSpringDamping = 0.8;
    static constexpr double kSpringVelocity = 1;
    // A fling is this fast (points per second) or faster.
    static constexpr double kFlingVelocity = 100;

    // The wheel's words: the last three repeat the first three, so that
    // the wheel wraps without a visible jump.
    static const std::vector<std::string>& words();
    static constexpr const char* kRestingTop = "171879";
    static constexpr const char* kRestingBottom = "333AA5";
    static constexpr const char* kWordsTop = "3842AF";
    static constexpr const char* kWordsBottom = "1A1A7D";

    TutorialViewController() = default;
    ~TutorialViewController() override;

    std::optional<std::string> analyticsName() const override { return "Tutorial"; }

    // Not owned.
    std::shared_ptr<TutorialViewControllerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<TutorialViewControllerDelegate>& delegate) { delegate_ = delegate; }

    unsigned horizontalAnimationState() const { return horizontalState_; }
    unsigned verticalAnimationState() const { return verticalState_; }
    bool hasLooped() const { return hasLooped_; }

    std::shared_ptr<UIView> frontView() const { return outlet("frontView"); }
    std::shared_ptr<UIView> backView() const { return outlet("backView"); }
    std::shared_ptr<UIView> swipeLeftView() const { return outlet("swipeLeftView"); }
    std::shared_ptr<UILabel> swipeLabel() const { return outlet<UILabel>("swipeLabel"); }
    // L, E, F, T.
    std::array<std::shared_ptr<UILabel>, 4> leftLetters() const;
    std::shared_ptr<UILabel> fasterLabel() const { return outlet<UILabel>("fasterLabel"); }
    std::shared_ptr<UILabel> scrollDownLabel() const { return outlet<UILabel>("scrollDownLabel"); }
    std::shared_ptr<UIButton> getStartedButton() const { return outlet<UIButton>("getStartedButton"); }
    std::shared_ptr<UIScrollView> wordScrollView() const { return outlet<UIScrollView>("wordScrollView"); }
    std::shared_ptr<UIView> cursorView() const { return outlet("cursorView"); }
    std::shared_ptr<UIButton> skipButton() const { return outlet<UIButton>("skipButton"); }
    const std::shared_ptr<CAGradientLayer>& backgroundLayer() const { return backgroundLayer_; }

    UIPanGestureRecognizer* frontPan() const { return frontPan_.get(); }
    UIPanGestureRecognizer* backHorizontalPan() const { return backHorizontalPan_.get(); }
    UIPanGestureRecognizer* backVerticalPan() const { return backVerticalPan_.get(); }

    void getStartedTapped();
    void skipTapped();
    void frontViewDidPan(UIPanGestureRecognizer& recognizer);
    void backViewDidPanHorizontally(UIPanGestureRecognizer& recognizer);
    void backViewDidPanVertically(UIPanGestureRecognizer& recognizer);

    void resetView();
    void updateForFrontViewWidth(double width);
    void animateHorizontallyToState(unsigned state, double velocity, bool animated);
    void animateVerticallyToState(unsigned state, double velocity, bool animated);
    void checkWordScrollView();

    bool shouldBegin(UIGestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer& recognizer,
                                                            UIGestureRecognizer& other) override;
    void scrollViewDidScroll(UIScrollView& scrollView) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

private:
    // Where the "faster" caption rests: just after the swipe caption.
    double fasterRestingX() const;
    void setFrontWidth(double width);
    void setFasterX(double x);
    // Runs the changes as an animation of that length, or at once (the
    // completion too) when the length is none: a leftward fling makes it
    // negative.
    void animate(double duration, bool spring, const std::function<void()>& changes,
                 std::function<void(bool)> completion);
    void layoutWords();

    std::weak_ptr<TutorialViewControllerDelegate> delegate_;
    unsigned horizontalState_ = 0;
    unsigned verticalState_ = 0;
    bool hasLooped_ = false;
    std::shared_ptr<CAGradientLayer> backgroundLayer_;
    std::shared_ptr<UIPanGestureRecognizer> frontPan_;
    std::shared_ptr<UIPanGestureRecognizer> backHorizontalPan_;
    std::shared_ptr<UIPanGestureRecognizer> backVerticalPan_;
    std::vector<std::shared_ptr<UILabel>> wordLabels_;
    CGSize wordsLaidOutFor_{};
    // Whether each of L, E, F, T is hidden now.
    std::array<bool, 4> letterHidden_{};
};

} // namespace vantle
