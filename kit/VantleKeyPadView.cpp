/*
 * Builds the letter keys from the delegate's key map, keeps a container of keys per keyboard, and
 * draws the feedback for touches, messages and swipes. The containers own the key views, while the
 * label map holds weak references into the one shown, so a switch of keyboards has to refill it. A
 * long press runs through longTapForKey, longTapMoved and longTapEnded, which share the accent
 * views until closeAccentPopup clears them. Layout moves existing keys but creates none. Animation
 * completions and delayed tasks hold their views weakly.
 */
#include "VantleKeyPadView.h"

#include <CAAnimation.h>
#include <CAGradientLayer.h>
#include <CATransaction.h>
#include <UIDevice.h>
#include <UISeconds.h>

#include <algorithm>
#include <cmath>

namespace vantle {

namespace {

// The pop-up's accent under the finger stands out by this much of the
// label colour.
constexpr double kHighlightedAccentAlpha = 0.35;
// The key container fades back while the accent pop-up is over it.
constexpr double kContainerAlphaUnderPopup = 0.3;
// How far a phone's touch trace grows as it fades.
constexpr double kSharpTraceScale = 1.3;
constexpr double kSoftTraceScale = 1.15;

UIColor lastBackgroundColour(const VantleTheme& theme) {
    const auto& colours = theme.backgroundColorArray();
    return colours.empty() ? UIColor::blackColor() : colours.back();
}

// A key's frame without its lift.
CGRect untransformedFrame(const UIView& view) {
    // A transform leaves bounds and centre alone, while frame() would include the lift: a key 40
    // high with its centre at y 100 gives a top of 80 here even when lifted by 20.
    const CGRect b = view.bounds();
    return CGRectMake(view.center().x - b.size.width / 2, view.center().y - b.size.height / 2,
                      b.size.width, b.size.height);
}

} // namespace

VantleKeyPadView::VantleKeyPadView(CGRect frame, std::shared_ptr<VantleTheme> theme,
                                   VantleKeyPadViewDelegate* delegate, int keyboardID)
    : UIView(frame),
      delegate_(delegate),
      currentFont_(theme->fontKeyboardNormal()),
      currentTheme_(std::move(theme)) {
    setBackgroundColor(UIColor::clearColor());
    setAutoresizesSubviews(true);
    setMultipleTouchEnabled(true);
    setClipsToBounds(true);
    layer().setCornerRadius(keyCornerRadius_);
    // Must be set before switchToKeypadForKeyboard below, since keyFrameAt sizes the first keys
    // from it. A line height of 20 gives 32 here, and so keys 38.4 high and 34.56 wide.
    popHeight_ = currentTheme_->fontKeyboardNormal().lineHeight() * 1.6;
    homeRowHeight_ = frame.size.height / 3;

    auto homeRow = std::make_shared<UIView>(
        CGRectMake(0, homeRowHeight_, frame.size.width, homeRowHeight_));
    homeRow->setBackgroundColor(currentTheme_->homeRowColour());
    homeRow->setUserInteractionEnabled(false);
    homeRowView_ = homeRow;
    addSubview(homeRow);

    switchToKeypadForKeyboard(keyboardID);
    // The observer captures a bare this, so the destructor has to remove it.
    NotificationCenter::defaultCenter().addObserver(
        this, VantleThemeDidChangeNotification,
        [this](const Notification& notification) { _handleThemeDidChange(notification); });
}

VantleKeyPadView::~VantleKeyPadView() {
    NotificationCenter::defaultCenter().removeObserver(this);
    cancelPendingTasks();
}

// Recolours in place, so that keys keep their position, lift and popped state. Cached containers
// off the screen are recoloured too, otherwise switching back to one would show the old theme's
// colours.
void VantleKeyPadView::_handleThemeDidChange(const Notification& notification) {
    currentTheme_ = VantleTheme::sharedThemeWithString(notification.object.stringValue());
    auto recolour = [this](UIView& container) {
        for (const auto& subview : container.subviews()) {
            auto* key = dynamic_cast<VantleKey*>(subview.get());
            if (!key) continue;
            key->setTextColor(currentTheme_->fontColour());
            key->setPopColour(currentTheme_->keyPopColour());
            if (key->isPopped()) key->layer().setBackgroundColor(currentTheme_->keyPopColour());
        }
    };
    // The container shown is cached too, unless the cache was cleared since.
    if (keysContainerView_) recolour(*keysContainerView_);
    for (const auto& [id, container] : keyboardIDtoKeysViewMp_)
        if (container != keysContainerView_) recolour(*container);
    if (UIView* homeRow = homeRowView()) homeRow->setBackgroundColor(currentTheme_->homeRowColour());
}

// The pointer is borrowed: the key lives only as long as something else, normally its container,
// holds it. Null for an unknown label or a key already destroyed.
VantleKey* VantleKeyPadView::keyViewForLabel(const std::string& label) const {
    auto it = keysViewMp_.find(label);
    return it == keysViewMp_.end() ? nullptr : it->second.lock().get();
}

std::vector<std::string> VantleKeyPadView::labels() const {
    std::vector<std::string> result;
    for (const auto& [label, key] : keysViewMp_)
        if (!key.expired()) result.push_back(label);
    return result;
}

// --- Key map and containers ----------------------------------------------------

VantleKeyMap VantleKeyPadView::keyMapForFrame() const {
    return delegate_ ? delegate_->getKeyMapForSize(frame().size) : VantleKeyMap{};
}

CGRect VantleKeyPadView::keyFrameAt(CGPoint centre) const {
    const double height = popHeight_ * 1.2;
    const double width = height * 0.9;
    return CGRectMake(centre.x - width / 2, centre.y - height / 2, width, height);
}

void VantleKeyPadView::refreshFont() {
    if (delegate_) currentFont_ = delegate_->getKeypadFont();
}

void VantleKeyPadView::rebuildAccents(const VantleKeyMap& keyMap) {
    // Only the keyboard shown offers its accents: a container taken from
    // the cache must not keep the previous keyboard's.
    keyToAccentsMap_.clear();
    for (const auto& [point, characters] : keyMap)
        if (!characters.empty()) keyToAccentsMap_[characters.front()] = characters;
}

// Builds a keyboard's keys on the first visit and reuses the cached container later. The font is
// refreshed first because new keys take currentFont_; the accents are rebuilt on both paths
// because the cache stores only views.
void VantleKeyPadView::switchToKeypadForKeyboard(int keyboardID) {
    if (keysContainerView_) keysContainerView_->removeFromSuperview();
    closeAccentPopup();
    keyboardID_ = keyboardID;
    refreshFont();
    const VantleKeyMap keyMap = keyMapForFrame();
    rebuildAccents(keyMap);

    const std::string cacheKey = std::to_string(keyboardID);
    if (auto cached = keyboardIDtoKeysViewMp_.find(cacheKey);
        cached != keyboardIDtoKeysViewMp_.end()) {
        keysContainerView_ = cached->second;
        // createKeyContainerViewForKeymap fills the label map as it goes; a cached container skips
        // that, so the map is read back from its keys.
        updateCurrentKeyMap();
    } else {
        keysContainerView_ = createKeyContainerViewForKeymap(keyMap);
        keyboardIDtoKeysViewMp_[cacheKey] = keysContainerView_;
    }
    keysContainerView_->setFrame(bounds());
    keysContainerView_->setAlpha(1);
    addSubview(keysContainerView_);
}

void VantleKeyPadView::clearKeypadViewCache() {
    // The container on screen survives through keysContainerView_, but the next switch, even to
    // the same keyboard, finds no entry and builds fresh keys.
    keyboardIDtoKeysViewMp_.clear();
}

void VantleKeyPadView::updateCurrentKeyMap() {
    keysViewMp_.clear();
    if (!keysContainerView_) return;
    for (const auto& subview : keysContainerView_->subviews())
        if (auto key = std::dynamic_pointer_cast<VantleKey>(subview))
            keysViewMp_[key->text()] = key;
}

std::shared_ptr<VantleKey> VantleKeyPadView::_getKeyViewWithString(const std::string& label,
                                                                   CGPoint point) const {
    return std::make_shared<VantleKey>(keyFrameAt(point), label, currentFont_,
                                       currentTheme_->fontColour(), currentTheme_->keyPopColour());
}

std::shared_ptr<UIView> VantleKeyPadView::createKeyContainerViewForKeymap(const VantleKeyMap& keyMap) {
    auto container = std::make_shared<UIView>(bounds());
    container->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                   UIViewAutoresizingFlexibleHeight);
    container->setUserInteractionEnabled(false);
    keysViewMp_.clear();
    for (const auto& [point, characters] : keyMap) {
        if (characters.empty()) continue;
        const std::string& label = characters.front();
        keyToAccentsMap_[label] = characters;
        std::shared_ptr<VantleKey> key = _getKeyViewWithString(label, point);
        container->addSubview(key);
        keysViewMp_[label] = key;
    }
    return container;
}

void VantleKeyPadView::setFrameForNewKeymap(const VantleKeyMap& keyMap) {
    for (const auto& [point, characters] : keyMap) {
        if (characters.empty()) continue;
        VantleKey* key = keyViewForLabel(characters.front());
        if (!key) continue;
        const CGRect frame = keyFrameAt(point);
        // A view's frame is undefined while its transform is not the identity, so the lift is
        // taken off, the frame set and the lift put back, without animation so that the key does
        // not visibly drop and rise.
        performWithoutAnimation([&] {
            const CGAffineTransform lift = key->transform();
            key->setTransform(CGAffineTransformIdentity);
            key->setFrame(frame);
            key->setTransform(lift);
        });
        // A popped key keeps its enlarged font here; restoreKey hands it currentFont_ later.
        if (!key->isPopped() && !(key->font() == currentFont_)) key->setFont(currentFont_);
    }
}

void VantleKeyPadView::layoutSubviews() {
    homeRowHeight_ = frame().size.height / 3;
    if (UIView* homeRow = homeRowView())
        homeRow->setFrame(CGRectMake(0, homeRowHeight_, frame().size.width, homeRowHeight_));
    refreshFont();
    setFrameForNewKeymap(keyMapForFrame());
}

// --- Pop and lift ----------------------------------------------------------------------

void VantleKeyPadView::popupKey(const std::string& label, int side) {
    (void)side;
    auto it = keysViewMp_.find(label);
    if (it == keysViewMp_.end()) return;
    std::shared_ptr<VantleKey> key = it->second.lock();
    if (!key) return;
    key->pop();
    longPressPopupKeyView(key.get());
    // Recorded last: longPressPopupKeyView compares the key with the previous one, and would
    // return before lifting it if the new key were already stored.
    lastPoppedKey_ = key;
}

void VantleKeyPadView::longPressPopupKeyView(VantleKey* key) {
    if (!key) return;
    key->layer().removeAllAnimations();
    VantleKey* last = lastPoppedKey();
    if (key == last) return;
    if (last) performWithoutAnimation([last] { last->setTransform(CGAffineTransformIdentity); });

    const CGRect keyFrame = untransformedFrame(*key);
    // The pad clips to its bounds, so a key with no more than its own height above it gets a
    // small, quick lift. At a height of 38, a top at 30 moves up 6 in 0.06 s, and a top at 80
    // moves up 20 in 0.2 s.
    const bool roomAbove = keyFrame.origin.y - keyFrame.size.height > 0;
    const double duration = roomAbove ? 0.2 : 0.06;
    const double offset = roomAbove ? -20 : -6;
    std::weak_ptr<UIView> lastKey =
        last ? std::weak_ptr<UIView>(last->shared_from_this()) : std::weak_ptr<UIView>();
    animateWithDuration(duration, 0, UIViewAnimationOptionCurveLinear, [&] {
        if (auto previous = lastKey.lock()) previous->setTransform(CGAffineTransformIdentity);
        key->setTransform(CGAffineTransformMakeTranslation(0, offset));
    });
}

void VantleKeyPadView::restoreKey(VantleKey* key, double duration, double delay) {
    if (!key) return;
    // The pad's current font is used, not the one the key had before its pop, so a font changed
    // meanwhile is picked up. restoreFace also clears the popped flag, which lets the next pop
    // enlarge the label again.
    const UIFont font = currentFont_;
    animateWithDuration(duration, delay, UIViewAnimationOptionCurveLinear, [&] {
        key->setTransform(CGAffineTransformIdentity);
        key->restoreFace(font);
    });
}

void VantleKeyPadView::restoreLastPoppedKey() {
    // Short, so that the key is back before the next one is likely touched.
    if (VantleKey* key = lastPoppedKey()) restoreKey(key, 0.1, 0);
}

// --- Accent pop-up ---------------------------------------------------------------------------

std::shared_ptr<UILabel> VantleKeyPadView::_makeAccentKeyView(const std::string& accent) const {
    // Sized from the pad, not the key: a pad 200 high gives accents 60 high and 48 wide. The frame
    // sits at the origin until longTapForKey places it.
    const double height = bounds().size.height / 3 * 0.9;
    const double width = height * 0.8;
    auto view = std::make_shared<UILabel>(CGRectMake(0, 0, width, height));
    view->setText(accent);
    view->setFont(currentFont_);
    view->setTextColor(currentTheme_->fontColour());
    view->setTextAlignment(NSTextAlignment::Center);
    view->layer().setBackgroundColor(currentTheme_->keyPopColour());
    view->layer().setCornerRadius(kKeyCornerRadius);
    return view;
}

std::vector<double> VantleKeyPadView::getXPosAround(double x, double keyWidth, std::size_t count) {
    std::vector<double> positions;
    for (std::size_t i = 0; positions.size() < count; ++i) {
        // Integer division pairs the indices: 0 stays at x, 1 and 2 go one width right and left, 3
        // and 4 two widths. Around 100 with a width of 50, five positions are 100, 150, 50, 200
        // and 0.
        const double step = static_cast<double>((i + 1) / 2) * keyWidth;
        positions.push_back(i % 2 == 1 ? x + step : x - step);
    }
    return positions;
}

bool VantleKeyPadView::isWithinBound(double x) const {
    return x >= 0 && x <= bounds().size.width;
}

// The accent list starts with the label itself, so the row offers the plain letter as well. An
// unknown label opens nothing, but a pop-up already open is closed all the same.
void VantleKeyPadView::longTapForKey(const std::string& label) {
    closeAccentPopup();
    auto accents = keyToAccentsMap_.find(label);
    VantleKey* key = keyViewForLabel(label);
    if (accents == keyToAccentsMap_.end() || !key || accents->second.empty()) return;

    const std::vector<std::string>& list = accents->second;
    const std::size_t n = list.size();
    const CGRect keyFrame = untransformedFrame(*key);
    const double keyWidth = keyFrame.size.width;
    const double viewWidth = bounds().size.width;
    // An estimate from the key's width picks the side; the real accent widths are checked below.
    // In a pad 320 wide with four accents and keys 35 wide, a key at 100 needs 100 + 5 * 35 * 0.8
    // = 240, within 315, and goes right; one at 200 needs 340 and goes left.
    const bool toTheRight =
        keyFrame.origin.x + static_cast<double>(n + 1) * keyWidth * 0.8 <= viewWidth - 5;
    const bool roomAbove = keyFrame.origin.y - keyFrame.size.height > 0;

    std::vector<std::shared_ptr<UILabel>> views;
    for (const std::string& accent : list) views.push_back(_makeAccentKeyView(accent));
    const double accentWidth = views.front()->bounds().size.width;
    const double accentHeight = views.front()->bounds().size.height;

    // The row starts over the key when it can rise above it; a top-row key
    // stays visible, the row starting one accent further along.
    const double step = toTheRight ? accentWidth : -accentWidth;
    const double first = keyFrame.midX() + (roomAbove ? 0 : step);
    std::vector<double> centres;
    for (std::size_t i = 0; i < n; ++i) centres.push_back(first + static_cast<double>(i) * step);
    // A row too long for the room on its side spreads around the key.
    const bool fits = std::all_of(centres.begin(), centres.end(), [&](double x) {
        return isWithinBound(x - accentWidth / 2) && isWithinBound(x + accentWidth / 2);
    });
    if (!fits) {
        centres.clear();
        // Three times as many candidates are asked for because those beyond a near edge drop out.
        // In a pad 320 wide, with accents 50 wide and the key's middle at 30, five accents take
        // 30, 80, 130, 180 and 230, while -20, -70 and -120 are refused.
        for (double x : getXPosAround(keyFrame.midX(), accentWidth, n * 3)) {
            if (isWithinBound(x - accentWidth / 2) && isWithinBound(x + accentWidth / 2))
                centres.push_back(x);
            if (centres.size() == n) break;
        }
    }

    auto popup = std::make_shared<UIView>(bounds());
    popup->setUserInteractionEnabled(false);
    accentViews_.clear();
    // When fewer places than accents fit, the accents are placed in list order until the places
    // run out. The row's lower edge lines up with the key's.
    for (std::size_t i = 0; i < views.size() && i < centres.size(); ++i) {
        views[i]->setFrame(CGRectMake(centres[i] - accentWidth / 2, keyFrame.maxY() - accentHeight,
                                      accentWidth, accentHeight));
        popup->addSubview(views[i]);
        accentViews_.push_back(views[i]);
    }
    if (keysContainerView_) keysContainerView_->setAlpha(kContainerAlphaUnderPopup);
    addSubview(popup);
    // Kept weakly: the view tree owns the pop-up and the pop-up its accents, so taking it off the
    // tree releases them.
    accentedCharsView_ = popup;
    isAccentedViewVisible_ = true;
}

// Only the horizontal distance counts, so a finger above or below the row still chooses. With
// accents 50 wide centred at 100 and 150, x 130 gives the second, 20 away, and x 200 gives none,
// as 50 is not less than 50. On a tie the earlier accent stays.
UILabel* VantleKeyPadView::findAccentViewForPoint(CGPoint point) const {
    if (!isAccentedViewVisible_) return nullptr;
    UILabel* found = nullptr;
    double nearest = -1;
    for (const auto& weak : accentViews_) {
        auto view = weak.lock();
        if (!view) continue;
        // Nothing counts that is farther than one accent from the finger.
        if (nearest < 0) nearest = view->bounds().size.width;
        const double distance = std::fabs(view->center().x - point.x);
        if (distance < nearest) {
            nearest = distance;
            found = view.get();
        }
    }
    return found;
}

std::optional<std::string> VantleKeyPadView::findAccentForPoint(CGPoint point) const {
    if (UILabel* view = findAccentViewForPoint(point)) return view->text();
    return std::nullopt;
}

void VantleKeyPadView::longTapMoved(CGPoint point) {
    if (!isAccentedViewVisible_) return;
    const CGPoint local = superview() ? convertPointFromView(point, superview()) : point;
    UILabel* under = findAccentViewForPoint(local);
    // Runs before the new highlight is recorded, since highlightedAccent_ is what remembers the
    // accent that needs its pop colour back.
    if (auto previous = highlightedAccent_.lock(); previous && previous.get() != under)
        previous->layer().setBackgroundColor(currentTheme_->keyPopColour());
    if (under) {
        under->layer().setBackgroundColor(
            currentTheme_->fontColour().colorWithAlphaComponent(kHighlightedAccentAlpha));
        highlightedAccent_ = std::static_pointer_cast<UILabel>(under->shared_from_this());
    } else {
        highlightedAccent_.reset();
    }
}

void VantleKeyPadView::longTapEnded(CGPoint point) {
    // The text is copied out before the pop-up closes, as closing clears the views it comes from.
    // The delegate is told last, when the pop-up is already gone; without an accent near the
    // finger nothing is sent.
    const std::optional<std::string> accent = findAccentForPoint(point);
    closeAccentPopup();
    if (accent && delegate_) delegate_->sendAccentedKeyPress(*accent, point);
}

// May be called with no pop-up open: there is then nothing to remove, and the container's alpha is
// left alone.
void VantleKeyPadView::closeAccentPopup() {
    if (auto popup = accentedCharsView_.lock()) popup->removeFromSuperview();
    accentedCharsView_.reset();
    accentViews_.clear();
    highlightedAccent_.reset();
    if (isAccentedViewVisible_ && keysContainerView_) keysContainerView_->setAlpha(1);
    isAccentedViewVisible_ = false;
}

// --- Touch trace --------------------------------------------------------------------------------

std::shared_ptr<UIButton> VantleKeyPadView::touchTrackForKey(const VantleKey& key) const {
    auto track = UIButton::buttonWithType(UIButtonType::System);
    track->setFrame(key.frame());
    track->setBackgroundColor(lastBackgroundColour(*currentTheme_));
    return track;
}

// Puts a fading patch behind the view's other subviews. A sharp trace on a phone is 0.95 * 60 = 57
// wide and 0.95 * 78 = 74.1 high. On an iPad, layout 4 gives 3.5 * 0.95 * 0.5 * 60 = 99.75 wide,
// and other layouts 114.
void VantleKeyPadView::doTouchTraceForKey(UIView& view, bool sharp, int keyboardLayout) {
    const bool pad = deviceIsPad();
    double across = 1, down = 1;
    if (pad) {
        across = keyboardLayout == 4 ? 3.5 : 4;
        down = keyboardLayout == 4 ? 2.3 : 3;
    }
    across *= 0.95;
    down *= 0.95;
    if (pad) {
        across *= 0.5;
        down *= 0.5;
    }
    const double width = across * (sharp ? 60 : 50);
    const double height = down * (sharp ? 78 : 65);
    const CGRect b = view.bounds();
    const CGPoint centre = pad ? CGPointMake(b.size.width / 2, b.size.height / 2 + 2)
                               : CGPointMake(b.midX(), b.midY() - 15);

    auto trace = std::make_shared<UIView>(
        CGRectMake(centre.x - width / 2, centre.y - height / 2, width, height));
    trace->setUserInteractionEnabled(false);
    trace->layer().setCornerRadius(across * 5);
    trace->setBackgroundColor(lastBackgroundColour(*currentTheme_));
    trace->setAlpha(1);
    trace->setTag(kTouchTraceTag);
    view.insertSubview(trace, 0);
    clearTouchTrace(*trace, sharp);
}

void VantleKeyPadView::clearTouchTrace(UIView& trace, bool sharp) {
    const bool pad = deviceIsPad();
    const double duration = (sharp ? 0.4 : 0.3) * (pad ? 1.5 : 1);
    const double scale = sharp ? kSharpTraceScale : kSoftTraceScale;
    // shared_from_this throws unless a shared_ptr already owns the trace. The completion keeps
    // only a weak reference, so a trace removed earlier is not kept alive by it.
    std::weak_ptr<UIView> weak = trace.shared_from_this();
    animateWithDuration(
        duration, 0, UIViewAnimationOptionCurveLinear,
        [&] {
            trace.setAlpha(0);
            if (!pad) trace.setTransform(CGAffineTransformMakeScale(scale, scale));
        },
        [weak](bool) {
            if (auto gone = weak.lock()) gone->removeFromSuperview();
        });
}

// --- Messages and the home row ----------------------------------------------------------------

void VantleKeyPadView::displayMsgView(const std::string& text) {
    // The message lies over the home row and wraps. It fades in for 0.4 s, stays for
    // kMessageShownSeconds and fades out for 0.6 s, each stage starting the next.
    auto label = std::make_shared<UILabel>(
        CGRectMake(0, homeRowHeight_, frame().size.width, homeRowHeight_));
    label->setFont(currentFont_.fontWithSize(currentFont_.pointSize() * 0.9));
    label->setBackgroundColor(lastBackgroundColour(*currentTheme_).colorWithAlphaComponent(0.9));
    label->setTextAlignment(NSTextAlignment::Center);
    label->setNumberOfLines(0);
    label->setTextColor(currentTheme_->fontColour());
    label->setUserInteractionEnabled(false);
    label->setText(text);
    label->setAlpha(0);
    addSubview(label);

    // The message and the key pad may both be gone by the time a step is
    // due: every step holds them weakly.
    std::weak_ptr<UILabel> message = label;
    // Empty unless a shared_ptr owns the pad; the completion would then return early and the
    // message would stay up.
    std::weak_ptr<UIView> self = weak_from_this();
    animateWithDuration(
        0.4, 0, UIViewAnimationOptionCurveEaseIn, [&] { label->setAlpha(1); },
        [message, self](bool) {
            auto pad = std::static_pointer_cast<VantleKeyPadView>(self.lock());
            if (!pad || message.expired()) return;
            // Tasks no longer active are dropped first, which keeps the list from growing with
            // each message.
            std::erase_if(pad->pending_, [](const auto& task) { return !task.isActive(); });
            pad->pending_.push_back(RunLoop::main().postAfter(
                durationFromSeconds(kMessageShownSeconds), [message, self] {
                    auto owner = std::static_pointer_cast<VantleKeyPadView>(self.lock());
                    auto shown = message.lock();
                    if (owner && shown) owner->dismissMsgView(shown);
                }));
        });
}

void VantleKeyPadView::dismissMsgView(const std::shared_ptr<UILabel>& label) {
    if (!label) return;
    std::weak_ptr<UILabel> message = label;
    animateWithDuration(
        0.6, 0, UIViewAnimationOptionCurveEaseOut, [&] { label->setAlpha(0); },
        // A faded message is gone, not left in the tree under the keys.
        [message](bool) {
            if (auto faded = message.lock()) faded->removeFromSuperview();
        });
}

void VantleKeyPadView::cancelPendingTasks() {
    for (auto& task : pending_) task.cancel();
    pending_.clear();
}

void VantleKeyPadView::animateHomeRowBasedOnSwipe(int direction, const UITouchPtr& touch) {
    (void)touch;
    struct Sweep {
        CGPoint start, end, to;
    };
    // Points are in the band's unit coordinates. The mask is white at start and clear at end, and
    // both points travel to the same place beyond the far side. For right, the soft edge spans x 0
    // to 0.1 and runs to 2, past the band's edge at 1.
    static constexpr Sweep sweeps[] = {
        {{0, 1.1}, {0, 1.0}, {0, -1}},   // up
        {{0, -0.1}, {0, 0}, {0, 2}},     // down
        {{1, 0.5}, {0.9, 0.5}, {-1, 0.5}}, // left
        {{0, 0.5}, {0.1, 0.5}, {2, 0.5}},  // right
    };
    // Codes 1 to 4 index the table as 0 to 3; other codes have no sweep.
    if (direction < 1 || direction > 4) return;
    UIView* homeRow = homeRowView();
    if (!homeRow) return;
    const Sweep& sweep = sweeps[direction - 1];

    // Each swipe gets its own band, so a second one does not disturb a sweep still running. As a
    // child of the home row it stays behind the keys.
    auto band = std::make_shared<UIView>(homeRow->bounds());
    band->setClipsToBounds(true);
    band->setUserInteractionEnabled(false);
    band->setBackgroundColor(currentTheme_->currentThemeType() == VantleThemeType_LIGHT
                                 ? UIColor::colorWithWhite(0, 0.05)
                                 : UIColor::colorWithWhite(1, 0.1));
    homeRow->addSubview(band);

    auto mask = CAGradientLayer::layer();
    const std::vector<UIColor> colours = {UIColor::whiteColor(), UIColor::clearColor()};
    // The sweep's trailing edge dims as it runs out.
    const std::vector<UIColor> fadedColours = {UIColor::colorWithWhite(1, 0.5),
                                               UIColor::clearColor()};
    std::weak_ptr<UIView> weakBand = band;
    const double now = CACurrentMediaTime();

    auto basic = [](const char* keyPath, CAAnimationValue from, CAAnimationValue to,
                    double duration, double begin) {
        auto animation = CABasicAnimation::animationWithKeyPath(keyPath);
        animation->setFromValue(std::move(from));
        animation->setToValue(std::move(to));
        animation->setDuration(duration);
        animation->setBeginTime(begin);
        animation->setTimingFunction(CAMediaTimingFunction::Linear);
        animation->setFillMode(CAFillMode::Forwards);
        animation->setRemovedOnCompletion(false);
        return animation;
    };

    CATransaction::begin();
    CATransaction::setDisableActions(true);
    // Set before the animations are added, because the block waits for those added after it in the
    // transaction. The last one ends about 0.4 s in, and the band then leaves the tree with its
    // mask.
    CATransaction::setCompletionBlock([weakBand] {
        if (auto done = weakBand.lock()) done->removeFromSuperview();
    });
    mask->setFrame(band->bounds());
    mask->setColors(colours);
    mask->setLocations({0, 1});
    band->layer().setMask(mask);
    // The layers keep the values the animations end on.
    mask->setStartPoint(sweep.to);
    mask->setEndPoint(sweep.to);
    mask->setColors(fadedColours);
    mask->setOpacity(0);
    mask->addAnimation(basic("startPoint", sweep.start, sweep.to, 0.25, 0), "startPoint");
    mask->addAnimation(basic("endPoint", sweep.end, sweep.to, 0.25, 0), "endPoint");
    // A begin time other than 0 is absolute media time, hence the added now; 0 lets the animation
    // start with the transaction.
    mask->addAnimation(basic("colors", colours, fadedColours, 0.05, now + 0.15), "colors");
    mask->addAnimation(basic("opacity", 1.0, 0.0, 0.2, now + 0.2), "opacity");
    CATransaction::commit();
}

} // namespace vantle
