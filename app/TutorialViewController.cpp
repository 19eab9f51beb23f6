/*
 * Drives a tutorial of two stages: a front view that a drag narrows from the right, deleting its
 * letters, and a back view whose wheel of words turns with vertical drags. horizontalState_ tells
 * how far the front view is drawn back (0 full width, 1 about half, 2 gone), verticalState_
 * whether the words are in play (0 no, 1 yes). The pan handlers follow the finger; a release that
 * may change a state goes to an animate method, whose completion stores it. The front view's width
 * reaches the letters through a frame observer, and resetView restores the start.
 */
#include "TutorialViewController.h"

#include <CAGradientLayerVantle.h>
#include <UIApplication.h>
#include <UIColorVantle.h>

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {

using State = UIGestureRecognizerState;

constexpr UIViewAnimationOptions kInteractive =
    UIViewAnimationOptionAllowUserInteraction | UIViewAnimationOptionBeginFromCurrentState;

// Black stands in for a string that cannot be read as a colour.
UIColor hex(const char* value) {
    return UIColorVantle::colorWithHexString(value).value_or(UIColor::blackColor());
}

// Where a view stands without its transform: the translations below are
// always measured from there, however often they are applied.
CGRect untransformedFrame(const UIView& view) {
    const CGRect b = view.bounds();
    const CGPoint c = view.center();
    return CGRectMake(c.x - b.size.width / 2, c.y - b.size.height / 2, b.size.width, b.size.height);
}

// The shift that puts the view's bottom edge on its superview's top edge: a view at y 100 and 40
// high moves up by 140. Being measured without the transform, it comes out the same when the view
// has already been moved.
CGAffineTransform outOfSightAbove(const UIView& view) {
    const CGRect frame = untransformedFrame(view);
    return CGAffineTransformMakeTranslation(0, -(frame.origin.y + frame.size.height));
}

// A cancelled drag settles like a finished one, so the views are not left halfway.
bool ended(const UIGestureRecognizer& recognizer) {
    return recognizer.state() == State::Ended || recognizer.state() == State::Cancelled;
}

} // namespace

// Twenty different words, then the first three again at indexes 20 to 22. checkWordScrollView
// relies on this: a jump from page 21 to page 1, or from page 0 to page 20, shows the same word.
// Adding a word means changing the 20 and 21 there too.
const std::vector<std::string>& TutorialViewController::words() {
    static const std::vector<std::string> list = {
        "powerful",    "magical",   "awesome",    "revolutionary", "amazing",      "intuitive",
        "brilliant",   "fast",      "accurate",   "beautiful",     "easy",         "mind-blowing",
        "natural",     "customizable", "legendary", "delightful",  "incredible",   "groovy",
        "masterful",   "vantellent", "powerful",  "magical",       "awesome"};
    return list;
}

TutorialViewController::~TutorialViewController() {
    // The observer and the delegates point at this object without owning it, and the views and
    // recognizers may outlive it. The wheel's delegate is cleared only if it is still this screen.
    if (auto front = frontView()) front->removeFrameObserver(this);
    if (auto wheel = wordScrollView(); wheel && wheel->delegate() == this) wheel->setDelegate(nullptr);
    for (const auto& pan : {frontPan_, backHorizontalPan_, backVerticalPan_})
        if (pan) pan->setDelegate(nullptr);
}

std::array<std::shared_ptr<UILabel>, 4> TutorialViewController::leftLetters() const {
    return {outlet<UILabel>("leftL"), outlet<UILabel>("leftE"), outlet<UILabel>("leftF"), outlet<UILabel>("leftT")};
}

void TutorialViewController::viewDidLoad() {
    VNViewController::viewDidLoad();
    if (auto wheel = wordScrollView()) {
        const CGSize size = wheel->bounds().size;
        double x = 0;
        for (std::size_t i = 0; i < words().size(); ++i) {
            auto label = std::make_shared<UILabel>(CGRectMake(x, 0, size.width, size.height));
            label->setText(words()[i]);
            label->setTextAlignment(NSTextAlignment::Center);
            label->setTextColor(UIColor::whiteColor());
            label->setFont(UIFont::fontWithName("HelveticaNeue", 22));
            label->setTag(static_cast<int>(i));
            wheel->addSubview(label);
            wordLabels_.push_back(label);
            x += size.width;
        }
        // As the scene always had it: the wheel never scrolls under the
        // finger (the back view's drag moves it, and code-set offsets are
        // never clamped), so the size bounds nothing.
        wheel->setContentSize(CGSizeMake(size.height, x));
        // Records the size the labels were made for, so layoutWords does nothing until the wheel's
        // size changes.
        wordsLaidOutFor_ = size;
        wheel->setDelegate(this);
    }
    if (auto front = frontView()) {
        // Any change of the front view's frame, by drag or by animation, updates the letters from
        // here; the code that sets the width need not do it.
        front->addFrameObserver(this, [this](UIView&, CGRect, CGRect frame) {
            updateForFrontViewWidth(frame.size.width);
        });
        frontPan_ = std::make_shared<UIPanGestureRecognizer>(this, [this](UIGestureRecognizer& r) {
            frontViewDidPan(static_cast<UIPanGestureRecognizer&>(r));
        });
        frontPan_->setDelegate(this);
        front->addGestureRecognizer(frontPan_);
    }
    if (auto back = backView()) {
        backHorizontalPan_ = std::make_shared<UIPanGestureRecognizer>(this, [this](UIGestureRecognizer& r) {
            backViewDidPanHorizontally(static_cast<UIPanGestureRecognizer&>(r));
        });
        backVerticalPan_ = std::make_shared<UIPanGestureRecognizer>(this, [this](UIGestureRecognizer& r) {
            backViewDidPanVertically(static_cast<UIPanGestureRecognizer&>(r));
        });
        // Both pans sit on the same view; shouldBegin lets each start only along its own axis.
        for (const auto& pan : {backHorizontalPan_, backVerticalPan_}) {
            pan->setDelegate(this);
            back->addGestureRecognizer(pan);
        }
    }
    if (auto button = getStartedButton())
        button->addTarget(this, [this](UIControl&, const UIEvent*) { getStartedTapped(); },
                          UIControlEventTouchUpInside);
    if (auto button = skipButton())
        button->addTarget(this, [this](UIControl&, const UIEvent*) { skipTapped(); },
                          UIControlEventTouchUpInside);
}

void TutorialViewController::viewWillAppear(bool animated) {
    VNViewController::viewWillAppear(animated);
    // Undone in viewWillDisappear, so the two calls have to stay a pair.
    UIApplication::sharedApplication().setStatusBarHidden(true, UIStatusBarAnimation::Fade);
}

void TutorialViewController::viewWillDisappear(bool animated) {
    VNViewController::viewWillDisappear(animated);
    UIApplication::sharedApplication().setStatusBarHidden(false, UIStatusBarAnimation::Fade);
}

void TutorialViewController::viewDidAppear(bool animated) {
    VNViewController::viewDidAppear(animated);
    resetView();
}

void TutorialViewController::viewDidLayoutSubviews() {
    VNViewController::viewDidLayoutSubviews();
    auto back = backView();
    if (!back) return;
    // One gradient for the life of the screen, under everything on the back
    // stage; a layout only fits it to the stage again. A new one at every
    // pass would pile up above the one the vertical drag colours.
    if (!backgroundLayer_) {
        backgroundLayer_ = CAGradientLayerVantle::verticalGradientLayerWithTop(hex(kRestingTop), hex(kRestingBottom));
        back->layer().insertSublayer(backgroundLayer_, 0);
    }
    // The frame is set without animation so that the gradient does not trail behind the stage when
    // the size changes.
    UIView::performWithoutAnimation([&] { backgroundLayer_->setFrame(back->bounds()); });
    // The front view's content keeps the screen's width while the front
    // view narrows over it; it is cut off rather than squeezed.
    if (auto content = outlet("frontContentView"); content && content->frame() != view()->bounds())
        content->setFrame(view()->bounds());
    layoutWords();
}

void TutorialViewController::layoutWords() {
    // The scene is drawn for one screen; on another the wheel's width
    // changes, and a word must stay one width from the next.
    auto wheel = wordScrollView();
    if (!wheel) return;
    const CGSize size = wheel->bounds().size;
    if (size == wordsLaidOutFor_) return;
    // The position is kept in pages, not points: an offset of 640 at a width of 320 is page 2,
    // which at a width of 375 becomes 750. Without an earlier width the wheel starts at page 0.
    const double page = wordsLaidOutFor_.width > 0 ? wheel->contentOffset().x / wordsLaidOutFor_.width : 0;
    wordsLaidOutFor_ = size;
    for (std::size_t i = 0; i < wordLabels_.size(); ++i)
        wordLabels_[i]->setFrame(CGRectMake(static_cast<double>(i) * size.width, 0, size.width, size.height));
    wheel->setContentSize(CGSizeMake(size.height, static_cast<double>(wordLabels_.size()) * size.width));
    wheel->setContentOffset(CGPointMake(page * size.width, 0));
}

// The right edge of the caption, in the coordinates of the holder's superview: a holder at 20 with
// a caption at 10 that is 100 wide gives 130. It is 0 while either outlet is missing.
double TutorialViewController::fasterRestingX() const {
    auto holder = swipeLeftView();
    auto caption = swipeLabel();
    if (!holder || !caption) return 0;
    return holder->frame().origin.x + caption->frame().origin.x + caption->frame().size.width;
}

// Keeps the left edge in place, so the right edge is the one that moves. It sets the whole frame,
// which is what the observer from viewDidLoad watches.
void TutorialViewController::setFrontWidth(double width) {
    auto front = frontView();
    if (!front) return;
    CGRect frame = front->frame();
    frame.size.width = width;
    front->setFrame(frame);
}

void TutorialViewController::setFasterX(double x) {
    auto faster = fasterLabel();
    if (!faster) return;
    CGRect frame = faster->frame();
    frame.origin.x = x;
    faster->setFrame(frame);
}

void TutorialViewController::animate(double duration, bool spring, const std::function<void()>& changes,
                                     std::function<void(bool)> completion) {
    // With no time to fill, the changes and the completion run before this returns, so a state
    // stored by the completion is already in force for the caller's next line.
    if (duration <= 0) {
        UIView::performWithoutAnimation(changes);
        if (completion) completion(true);
        return;
    }
    if (spring)
        UIView::animateWithDuration(duration, 0, kSpringDamping, kSpringVelocity, kInteractive, changes,
                                    std::move(completion));
    else
        UIView::animateWithDuration(duration, 0, kInteractive | UIViewAnimationOptionCurveLinear, changes,
                                    std::move(completion));
}

// Puts back everything the drags move except the front view's width, which the move to state 0 has
// set before its completion calls this. It also runs at each appearance of the screen.
void TutorialViewController::resetView() {
    horizontalState_ = 0;
    verticalState_ = 0;
    const double f = fasterRestingX();
    setFasterX(f);
    if (auto faster = fasterLabel()) faster->setAlpha(1);
    if (auto hint = scrollDownLabel()) {
        hint->setAlpha(0.3);
        hint->setTransform(outOfSightAbove(*hint));
    }
    if (auto button = getStartedButton()) button->setTransform(outOfSightAbove(*button));
    if (auto wheel = wordScrollView()) {
        // The wheel waits one screen width to the right until the front view is gone; the
        // completion for state 2 brings it in.
        wheel->setTransform(CGAffineTransformMakeTranslation(view()->bounds().size.width, 0));
        wheel->setContentOffset(CGPointMake(0, 0));
    }
    if (backgroundLayer_) CAGradientLayerVantle::updateWithTop(*backgroundLayer_, hex(kRestingTop), hex(kRestingBottom));
    // Fades the cursor out and back without end. animateHorizontallyToState has to remove this
    // animation before it can set a steady alpha.
    if (auto cursor = cursorView()) {
        UIView::animateWithDuration(kCursorBlinkDuration, 0,
                                    UIViewAnimationOptionCurveEaseOut | UIViewAnimationOptionRepeat |
                                        UIViewAnimationOptionAutoreverse | UIViewAnimationOptionAllowUserInteraction,
                                    [&] { cursor->setAlpha(0); });
    }
}

void TutorialViewController::updateForFrontViewWidth(double width) {
    auto front = frontView();
    if (!front) return;
    const auto letters = leftLetters();
    for (std::size_t i = 0; i < letters.size(); ++i) {
        const auto& letter = letters[i];
        // The letter's middle is converted to the front view's coordinates, as the width is
        // measured from that view's left edge.
        if (!letter) continue;
        const CGRect b = letter->bounds();
        const double centre = letter->convertPoint(CGPointMake(b.midX(), b.midY()), front.get()).x;
        // The front view's right edge has passed the letter: it is deleted.
        const bool hidden = width < centre;
        // Only a crossing starts a fade; without this check each step of a drag would start one
        // for every letter.
        if (hidden == letterHidden_[i]) continue;
        letterHidden_[i] = hidden;
        UIView::animateWithDuration(kLetterFadeDuration, 0, kInteractive,
                                    [&] { letter->setAlpha(hidden ? 0 : 1); });
    }
}

void TutorialViewController::frontViewDidPan(UIPanGestureRecognizer& recognizer) {
    // At state 2 the front view is gone, and the back view's horizontal pan takes over.
    if (horizontalState_ == 2) return;
    const double tx = recognizer.translationInView(view().get()).x;
    const double vx = recognizer.velocityInView(view().get()).x;
    const double W = view()->bounds().size.width;
    auto front = frontView();
    if (!front) return;
    if (!ended(recognizer)) {
        double width = 0;
        if (horizontalState_ == 0) {
            // From full width the right edge follows the finger: with W 320 and a drag of -100 the
            // width is 220.
            width = std::max(tx + W, 0.0);
        } else {
            // From state 1 the drag counts from the half width: with W 320 that is 157, so a drag
            // of 50 gives 207 and one of -200 stops at 0.
            const double half = W * 0.5 - 3;
            width = tx > 0 ? half + tx : std::max(tx + half, 0.0);
        }
        setFrontWidth(width);
        if (auto faster = fasterLabel()) {
            const double f = fasterRestingX();
            const double own = faster->frame().size.width;
            // The label stays at its resting place f until the front view is narrower than f - 5,
            // then is pushed left in proportion and is just off the left edge at width 0. With f
            // 205, an own width of 100 and a front width of 100 the share is 0.5, so x is 0.5 *
            // 305 - 100 = 52.5.
            setFasterX(std::min(width / (f - 5), 1.0) * (f + own) - own);
        }
        return;
    }
    unsigned target = horizontalState_;
    // From state 0 any net leftward drag leads to state 1, however long it was; state 2 needs a
    // second drag.
    if (horizontalState_ == 0 && tx < 0) {
        target = 1;
    } else if (horizontalState_ == 1) {
        // Share of the screen laid bare: with W 320 a width of 70 gives 0.78 and goes on to state
        // 2, a width of 250 gives 0.22 and goes back to state 0. In between only a fling leaves
        // state 1.
        const double uncovered = 1 - front->frame().size.width / W;
        if (uncovered > 0.75 || vx < -kFlingVelocity)
            target = 2;
        else if (uncovered < 0.25 || vx > kFlingVelocity)
            target = 0;
    }
    animateHorizontallyToState(target, vx, true);
}

void TutorialViewController::animateHorizontallyToState(unsigned state, double velocity, bool animated) {
    const double W = view()->bounds().size.width;
    const double f = fasterRestingX();
    auto cursor = cursorView();
    if (cursor) cursor->layer().removeAllAnimations();
    // A signed velocity: a leftward fling gives a negative length, which
    // means at once.
    const double duration = animated ? std::min(W / velocity, kLongestAnimation) : 0;
    // The completion may run after the screen is gone, so it holds a weak reference and gives up
    // when that is empty.
    std::weak_ptr<UIViewController> weak = weak_from_this();
    animate(
        duration, false,
        [&] {
            setFrontWidth(state == 0 ? W : state == 1 ? std::floor(W * 0.5 - 3) : 0);
            if (auto faster = fasterLabel()) setFasterX(state == 2 ? -faster->frame().size.width : f);
            if (cursor) cursor->setAlpha(state == 2 ? 0 : 1);
        },
        [weak, state](bool) {
            auto self = std::static_pointer_cast<TutorialViewController>(weak.lock());
            if (!self) return;
            // Stored only on completion: a drag that begins during the animation is still handled
            // by the old state. The flag for an interrupted animation is ignored.
            self->horizontalState_ = state;
            if (state == 2) {
                auto hint = self->scrollDownLabel();
                auto wheel = self->wordScrollView();
                UIView::animateWithDuration(kLongestAnimation, 0, kSpringDamping, kSpringVelocity,
                                            kInteractive, [&] {
                                                if (hint) hint->setTransform(CGAffineTransformIdentity);
                                                if (wheel) wheel->setTransform(CGAffineTransformIdentity);
                                            });
            } else if (state == 0) {
                // Back at the start, so the label, hint, button, wheel and both states are reset
                // and the cursor blinks again.
                self->resetView();
            }
        });
}

void TutorialViewController::backViewDidPanHorizontally(UIPanGestureRecognizer& recognizer) {
    if (horizontalState_ != 2) return;
    const double tx = recognizer.translationInView(view().get()).x;
    // From state 2 only a rightward drag has meaning: it pulls the front view back in from the
    // left.
    if (tx < 0) return;
    const double vx = recognizer.velocityInView(view().get()).x;
    const double W = view()->bounds().size.width;
    const double width = std::max(std::min(W, std::fabs(tx)), 0.0);
    setFrontWidth(width);
    if (!ended(recognizer)) return;
    // Past half the screen, or with a fast rightward fling, the front view returns in full,
    // otherwise it leaves again; this way never stops at state 1. With W 320 a drag of 170 gives
    // 0.53 and returns it.
    animateHorizontallyToState(width / W > 0.5 || vx > kFlingVelocity ? 0 : 2, vx, true);
}

void TutorialViewController::backViewDidPanVertically(UIPanGestureRecognizer& recognizer) {
    if (horizontalState_ != 2) return;
    const double ty = recognizer.translationInView(view().get()).y;
    const double vy = recognizer.velocityInView(view().get()).y;
    // Before the words are in play only a downward drag counts.
    if (verticalState_ == 0 && ty < 0) return;
    auto wheel = wordScrollView();
    if (!wheel) return;
    const double B = wheel->bounds().size.width;
    if (B <= 0) return;
    // Progress of the downward drag, 1 after kPointsPerWord points; it is used only on the way
    // from state 0 to state 1.
    const double p = std::min(ty / kPointsPerWord, 1.0);

    const double pages = wheel->contentOffset().x / B;
    // The word the drag started from is read back from the offset at each step: dragging down from
    // page 3 passes 3.5, which floor returns to 3, and dragging up passes 2.5, which ceil returns
    // to 3. The limit of 0.99 keeps the offset short of the next whole page, where this would
    // count on from the wrong word, so one drag turns at most one word.
    const double page = std::floor(ty < 0 ? std::ceil(pages) : pages);
    wheel->setContentOffset(CGPointMake((page + std::clamp(ty / kPointsPerWord, -0.99, 0.99)) * B, 0));

    std::weak_ptr<UIViewController> weak = weak_from_this();
    if (verticalState_ == 1) {
        if (!ended(recognizer)) return;
        // The nearest word: an offset of 3.5 pages settles on 4, one of 3.4 on 3.
        const double settle = std::floor((0.5 * B + wheel->contentOffset().x) / B);
        // The absolute speed serves both directions, and a release at speed 0 gets the longest
        // duration.
        const double duration = std::min(B / std::fabs(vy), kLongestAnimation);
        animate(duration, true, [&] { wheel->setContentOffset(CGPointMake(settle * B, 0)); },
                [weak](bool) {
                    // The wrap waits until the wheel rests on a whole page, where the jump to the
                    // same word cannot be seen.
                    if (auto self = std::static_pointer_cast<TutorialViewController>(weak.lock()))
                        self->checkWordScrollView();
                });
        return;
    }
    if (auto hint = scrollDownLabel()) hint->setAlpha((1 - p) * 0.3);
    if (auto button = getStartedButton()) {
        const CGRect frame = untransformedFrame(*button);
        // Lowers the button with the drag: one at y 500 and 50 high starts 600 points up, is 300
        // up at half progress and in place at 1.
        button->setTransform(
            CGAffineTransformMakeTranslation(0, -(1 - p) * (frame.origin.y + 2 * frame.size.height)));
    }
    if (backgroundLayer_)
        CAGradientLayerVantle::updateWithTop(
            *backgroundLayer_, UIColorVantle::colorFromColor(hex(kRestingTop), hex(kWordsTop), p),
            UIColorVantle::colorFromColor(hex(kRestingBottom), hex(kWordsBottom), p));
    // More than half a word's drag, or a fast downward fling, brings the words into play; anything
    // less returns to rest.
    if (ended(recognizer)) animateVerticallyToState(p > 0.5 || vy > kFlingVelocity ? 1 : 0, vy, true);
}

void TutorialViewController::animateVerticallyToState(unsigned state, double velocity, bool animated) {
    const double W = view()->bounds().size.width;
    // An upward release has a negative speed and so changes over at once.
    const double duration = animated ? std::min(W / velocity, kLongestAnimation) : 0;
    std::weak_ptr<UIViewController> weak = weak_from_this();
    animate(
        duration, true,
        [&] {
            const bool shown = state == 1;
            if (auto hint = scrollDownLabel()) hint->setAlpha(shown ? 0 : 0.3);
            if (auto faster = fasterLabel()) faster->setAlpha(shown ? 0 : 1);
            if (auto button = getStartedButton())
                button->setTransform(shown ? CGAffineTransformIdentity : outOfSightAbove(*button));
            if (backgroundLayer_)
                CAGradientLayerVantle::updateWithTop(*backgroundLayer_, hex(shown ? kWordsTop : kRestingTop),
                                                     hex(shown ? kWordsBottom : kRestingBottom));
            // Both ways lead to the first word, which undoes the turn the drag gave the wheel.
            if (auto wheel = wordScrollView()) wheel->setContentOffset(CGPointMake(0, 0));
        },
        [weak, state](bool) {
            if (auto self = std::static_pointer_cast<TutorialViewController>(weak.lock()))
                self->verticalState_ = state;
        });
}

void TutorialViewController::checkWordScrollView() {
    auto wheel = wordScrollView();
    if (!wheel) return;
    const double B = wheel->bounds().size.width;
    const double x = wheel->contentOffset().x;
    // Page 20 holds the same word as page 0 and has words before it, so the next drag back finds
    // one.
    if (hasLooped_ && x <= 0) {
        wheel->setContentOffset(CGPointMake(20 * B, 0));
    } else if (x >= 21 * B) {
        wheel->setContentOffset(CGPointMake(B, 0));
        hasLooped_ = true;
    } else if (x < 0) {
        // Back past the first word before the wheel ever wrapped: the page
        // before it holds no word, so the wheel wraps this way round.
        wheel->setContentOffset(CGPointMake(x + 20 * B, 0));
        hasLooped_ = true;
    }
}

void TutorialViewController::scrollViewDidScroll(UIScrollView& scrollView) {
    if (&scrollView != wordScrollView().get()) return;
    const CGRect visible = scrollView.bounds();
    const double width = visible.size.width;
    if (width <= 0) return;
    for (const auto& label : wordLabels_) {
        const CGRect frame = label->frame();
        const bool meets = frame.maxX() > visible.minX() && frame.minX() < visible.maxX() &&
                           frame.maxY() > visible.minY() && frame.minY() < visible.maxY();
        if (!meets) continue;
        // How far the word has moved past the left edge, in widths. A leaving word fades to
        // nothing, an arriving one grows from half to full: at 3.25 pages word 3 has alpha 0.75
        // and word 4, with g at -0.75, has 0.625.
        const double g = (visible.origin.x - frame.origin.x) / width;
        label->setAlpha(g > 0 ? 1 - g : 1 + 0.5 * g);
    }
}

bool TutorialViewController::shouldBegin(UIGestureRecognizer& recognizer) {
    auto* pan = dynamic_cast<UIPanGestureRecognizer*>(&recognizer);
    if (!pan) return true;
    const CGPoint v = pan->velocityInView(view().get());
    // The comparison is strict, so a drag at exactly equal speeds starts neither kind. Recognizers
    // other than these pans may begin freely.
    if (pan == frontPan_.get() || pan == backHorizontalPan_.get()) return std::fabs(v.x) > std::fabs(v.y);
    if (pan == backVerticalPan_.get()) return std::fabs(v.y) > std::fabs(v.x);
    return true;
}

bool TutorialViewController::shouldRecognizeSimultaneouslyWithGestureRecognizer(UIGestureRecognizer&,
                                                                                UIGestureRecognizer&) {
    // Which pan may start is settled in shouldBegin, so none has to shut out another.
    return true;
}

void TutorialViewController::getStartedTapped() {
    if (auto told = delegate()) told->didFinishTutorialViewController(*this);
    std::weak_ptr<UIViewController> weak = weak_from_this();
    // Dismissal waits for a later turn of the main loop, when the delegate's call and this tap
    // have been dealt with. The weak reference lets the screen go away in the meantime.
    RunLoop::main().post([weak] {
        if (auto self = weak.lock()) self->dismissViewControllerAnimated(true);
    });
}

void TutorialViewController::skipTapped() {
    // Unlike getStartedTapped, this closes the screen directly and does not tell the delegate.
    dismissViewControllerAnimated(true);
}

} // namespace vantle
