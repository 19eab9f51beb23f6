// The main controller's gestures, pages, fields and delegate answers.

#include "VantleViewController.h"

#include "VantleBreadcrumb.h"

#include <Log.h>
#include <UIAccessibility.h>
#include <UIDevice.h>
#include <UISeconds.h>
#include <UITapGestureRecognizer.h>
#include <UITouchAdditions.h>
#include <VantleAudioFeedback.h>
#include <VantleSettingsManager.h>

#include <algorithm>
#include <cctype>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "keyboard";

// These pages count as letters for the language label, the minimal-layout word count and the
// return from the emoji page. Numbers, number pad, symbols and emoji do not.
bool isLetterKeyboard(VNKeyboardID id) {
    return id == kVNKeyboardIDLetters || id == kVNKeyboardIDQWERTY || id == kVNKeyboardIDEmail;
}

// Directions of the touch classifier.
constexpr int kSwipeUp = 1;
constexpr int kSwipeDown = 2;
constexpr int kSwipeLeft = 3;
constexpr int kSwipeRight = 4;

// Swipes hand the engine this velocity, while the control pad's own space and backspace keys hand
// it 0.
constexpr float kSwipeVelocity = 1.0f;

} // namespace

// --- Pages and fields ---------------------------------------------------------------------

VNKeyboardID VantleViewController::keyboardIDForKeyboardType(int keyboardType,
                                                             int autocorrectionType) {
    // This test comes before the table, so a field without auto-correction gets the email page
    // whatever its type. Type 4 would otherwise give the number pad.
    if (autocorrectionType == static_cast<int>(AutocorrectionType::No)) return kVNKeyboardIDEmail;
    // The index is the host's keyboard type, so the order of the entries is the mapping: type 2
    // gives numbers, type 7 email, type 8 the number pad. Type 10 is past the end and falls to
    // QWERTY below.
    static constexpr VNKeyboardID table[] = {
        kVNKeyboardIDQWERTY,    kVNKeyboardIDQWERTY,    kVNKeyboardIDNumbers, kVNKeyboardIDEmail,
        kVNKeyboardIDNumberPad, kVNKeyboardIDNumberPad, kVNKeyboardIDQWERTY,  kVNKeyboardIDEmail,
        kVNKeyboardIDNumberPad, kVNKeyboardIDEmail,
    };
    // Hosts pass any number, negative ones included: only the table's
    // own types are looked up.
    if (keyboardType < 0 || keyboardType >= static_cast<int>(std::size(table)))
        return kVNKeyboardIDQWERTY;
    return table[keyboardType];
}

// Without a proxy there are no traits to read, so the answer is the plain letter page. Callers may
// therefore pass a null proxy_.
VNKeyboardID VantleViewController::keyboardIDForField(const TextDocumentProxy* proxy) {
    if (!proxy) return kVNKeyboardIDQWERTY;
    return keyboardIDForKeyboardType(static_cast<int>(proxy->keyboardType()),
                                     static_cast<int>(proxy->autocorrectionType()));
}

namespace {

// The letters a field comes back to from the other pages.
VNKeyboardID lettersOfField(VNKeyboardID fieldID) {
    // A field whose own page is numbers or a number pad has no letter page of its own, so leaving
    // symbols or numbers there leads to QWERTY.
    return fieldID == kVNKeyboardIDLetters || fieldID == kVNKeyboardIDEmail ? fieldID
                                                                            : kVNKeyboardIDQWERTY;
}

} // namespace

// The field matters only on the step out of symbols. In an email field the round is email,
// numbers, symbols, email; in a number field the same step ends on QWERTY.
VNKeyboardID VantleViewController::nextKeyboardID(VNKeyboardID current, VNKeyboardID fieldID) {
    const VNKeyboardID letters = lettersOfField(fieldID);
    switch (current) {
    case kVNKeyboardIDQWERTY:
    case kVNKeyboardIDEmail: return kVNKeyboardIDNumbers;
    case kVNKeyboardIDNumbers: return kVNKeyboardIDSymbols;
    case kVNKeyboardIDSymbols: return letters;
    // Pages outside the round, such as the number pad and emoji, answer with themselves.
    // keyboardIDNeedsChange then sees an unchanged id and does nothing.
    default: return current;
    }
}

// Walks the same round backwards, so here the field matters on the step out of numbers: email,
// symbols, numbers, email.
VNKeyboardID VantleViewController::previousKeyboardID(VNKeyboardID current, VNKeyboardID fieldID) {
    const VNKeyboardID letters = lettersOfField(fieldID);
    switch (current) {
    case kVNKeyboardIDQWERTY:
    case kVNKeyboardIDEmail: return kVNKeyboardIDSymbols;
    case kVNKeyboardIDSymbols: return kVNKeyboardIDNumbers;
    case kVNKeyboardIDNumbers: return letters;
    default: return current;
    }
}

// The field's page is worked out from the proxy at each call rather than stored, so a change of
// traits takes effect at the next page turn.
VNKeyboardID VantleViewController::nextKeyboardID() const {
    return nextKeyboardID(keyboardID_, keyboardIDForField(proxy_));
}

VNKeyboardID VantleViewController::previousKeyboardID() const {
    return previousKeyboardID(keyboardID_, keyboardIDForField(proxy_));
}

// The single path for a page change that must reach the engine, the key pad and the control pad
// together. Code that assigns keyboardID_ directly has to redraw for itself, because a later call
// with the same id returns at once.
void VantleViewController::keyboardIDNeedsChange(VNKeyboardID keyboardID) {
    if (keyboardID == keyboardID_) return;
    keyboardID_ = keyboardID;
    // The engine learns the new page before the key pad is reloaded, so that keys and engine agree
    // by the time the pad is drawn.
    if (vantleEngineManager_) vantleEngineManager_->setActiveKeyboardID(keyboardID);
    // On the emoji page both pads are hidden, and the two blocks below are skipped by reading that
    // hidden state back. Any other page shows them again and refreshes them.
    const bool emoji = keyboardID == kVNKeyboardIDEmojis;
    VantleKeyPadView* pad = keyPadView();
    if (pad) pad->setHidden(emoji);
    if (controlPadVC_) controlPadVC_->view()->setHidden(emoji);
    if (pad && !pad->isHidden()) loadKeypadView();
    if (controlPadVC_ && !controlPadVC_->view()->isHidden()) {
        controlPadVC_->changeControlForKeyboard(keyboardID);
        // Caps lock does not carry over from one page to the next.
        if (vantleEngineManager_) vantleEngineManager_->releaseCapsLock();
    }
    showLanguage();
}

// Brings the keyboard in line with the field being edited. The reset to a letter page comes first
// and the field's own page last: a number field may pass through QWERTY before it settles on
// numbers.
void VantleViewController::configureKeyboardTextInputTrait(TextDocumentProxy* proxy) {
    undoUserInvokedEmojiKeyboard();
    // The layout reset above has already happened even when the engine's resources are not loaded;
    // the traits, the enter key and the field's page wait for a later call.
    if (!vantleEngineManager_ || !vantleEngineManager_->isResourceLoaded()) return;
    // A null proxy is configured as a field with default traits.
    const TextInputTraits traits = proxy ? proxy->traits() : TextInputTraits{};
    vantleEngineManager_->configureKeyboardTextInputTrait(traits);
    if (controlPadVC_) {
        controlPadVC_->configureEnterKey(traits.returnKeyType);
        controlPadVC_->keyboardDidChange();
    }
    // This has to follow the reset at the top, which would otherwise replace a number page with
    // letters.
    keyboardIDNeedsChange(keyboardIDForField(proxy));
}

// Only stores the new code; loading is left to the settings notice. That way a swipe and a change
// made in the settings take the same path.
void VantleViewController::fastSwitchToNextLanguage(bool next) {
    if (!vantleEngineManager_) return;
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    std::optional<Value> installed = settings.getSetting(VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER);
    const Array* languages = installed ? installed->array() : nullptr;
    if (!languages || languages->empty()) return;
    const std::string& current = vantleEngineManager_->currentLanguage();
    const auto at = std::find_if(languages->begin(), languages->end(),
                                 [&](const Value& code) { return code.stringValue() == current; });
    // With the current language missing from the list there is no position to step from, so
    // nothing is switched.
    if (at == languages->end()) return;
    const std::size_t count = languages->size();
    const std::size_t index = static_cast<std::size_t>(at - languages->begin());
    // Adding count before subtracting 1 keeps the unsigned index from dropping below zero. With
    // three languages and index 0, going back gives (0 + 3 - 1) % 3 = 2, the last one; going on
    // from index 2 gives 3 % 3 = 0. A single language leads back to itself, and nothing is saved.
    const std::string code = (*languages)[next ? (index + 1) % count : (index + count - 1) % count]
                                 .stringValue();
    // The settings notice that follows loads it.
    if (code != current) settings.saveSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY, Value(code));
}

// Loads a language and rebuilds what depends on it. After a failure, loaded tells whether some
// language is in place again and failed still records that the requested one is not, so the
// keyboard can be redrawn and the message shown in the same call.
void VantleViewController::_setLanguagePack(const std::string& code) {
    if (!vantleEngineManager_) return;
    undoUserInvokedEmojiKeyboard();
    // Taken as a copy before the load, since the engine's current language may change or vanish
    // with it and the fallback needs the old code.
    const std::string previous = vantleEngineManager_->currentLanguage();
    Error error;
    const bool failed = !vantleEngineManager_->loadLanguage(code, &error);
    bool loaded = !failed;
    if (failed) {
        log(LogLevel::Warning, kLogCategory,
            "Loading language failed with error: " + error.description + " (" +
                error.failureReason + ")");
        // A failed load leaves no engine at all: the language before it is
        // loaded again and stored again, so the keyboard goes on typing.
        if (!previous.empty() && previous != code && vantleEngineManager_->loadLanguage(previous)) {
            // The setting still names the language that failed, so it is put back to match the
            // engine. This happens only once the previous language has really loaded again.
            VantleSettingsManager::sharedSettingsManager().saveSetting(
                VANTLE_SETTINGS_LANGUAGE_PACK_KEY, Value(previous));
            loaded = true;
        }
    }
    // Set directly rather than through keyboardIDNeedsChange, because the pad must be rebuilt
    // below even when the page id stays the same.
    keyboardID_ = keyboardIDForField(proxy_);
    if (loaded) {
        // Cached key views belong to the language before, so they are dropped before the pad is
        // loaded. In the reverse order the pad could come up with the old keys.
        if (VantleKeyPadView* pad = keyPadView()) pad->clearKeypadViewCache();
        loadKeypadView();
        configureKeyboardTextInputTrait(proxy_);
        showLanguage();
        if (controlPadVC_) controlPadVC_->keyboardDidChange();
    }
    // Shown last, after any reload of the pad, and also when the fallback succeeded: the user
    // asked for a language that did not come.
    if (failed)
        if (VantleKeyPadView* pad = keyPadView()) pad->displayMsgView(kLanguageSwitchFailedMessage);
}

void VantleViewController::showLanguage() {
    // The label goes on the space bar for letter pages only; on numbers, symbols or emoji the call
    // does nothing.
    if (!controlPadVC_ || !vantleEngineManager_ || !isLetterKeyboard(keyboardID_)) return;
    std::optional<Value> installed = VantleSettingsManager::sharedSettingsManager().getSetting(
        VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER);
    const Array* languages = installed ? installed->array() : nullptr;
    // With one installed language there is nothing to tell apart, so the space bar gets no label.
    if (!languages || languages->size() <= 1) return;
    std::string code = vantleEngineManager_->currentLanguage();
    // Keeps the part before the first hyphen: "en-US" becomes "en" and is shown as "EN". A code
    // without a hyphen stays whole, as find then returns npos and substr takes everything.
    code = code.substr(0, code.find('-'));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    controlPadVC_->displayInSpacebar(code);
}

// --- Gestures --------------------------------------------------------------------------------

void VantleViewController::enableGestures() {
    isGestureHandlingEnabled_ = true;
    isAllowingKeyTaps_ = true;
    attachGestureRecognizer();
}

void VantleViewController::attachGestureRecognizer() {
    // A second classifier on the base view would report every touch twice.
    VantleBaseView* base = keyboardBaseView();
    // Any recognizer already on the base view counts, which makes the call repeatable.
    // undoUserInvokedEmojiKeyboard relies on that and calls it each time.
    if (!base || !base->gestureRecognizers().empty()) return;
    if (VantleKeyPadView* pad = keyPadView()) {
        // Direct interaction lets touches reach the keys while the screen reader runs; the trait
        // is added to those the pad already has. It takes effect on an accessibility element,
        // hence the next call.
        pad->setAccessibilityTraits(pad->accessibilityTraits() |
                                    UIAccessibilityTraitAllowsDirectInteraction);
        pad->setIsAccessibilityElement(true);
    }
    recognizer_ = std::make_shared<VantleMultiGestureRecognizer>(this, base);
    base->addGestureRecognizer(recognizer_);
}

bool VantleViewController::shouldRecognizeSimultaneouslyWithGestureRecognizer(
    UIGestureRecognizer& recognizer, UIGestureRecognizer& other) {
    (void)recognizer;
    // Only tap recognizers may run alongside the classifier; for any other kind the answer is no.
    return dynamic_cast<UITapGestureRecognizer*>(&other) != nullptr;
}

// Where the touch began, in the base view's coordinates. Taps and swipes are judged by this point,
// so a finger that slides a little still counts for the key it first met.
CGPoint VantleViewController::originOf(const UITouchPtr& touch) {
    const UITouchAdditions& additions = UITouchAdditions::of(*touch);
    return CGPointMake(additions.origin_x, additions.origin_y);
}

CGPoint VantleViewController::currentOf(const UITouchPtr& touch) {
    const UITouchAdditions& additions = UITouchAdditions::of(*touch);
    return CGPointMake(additions.current_x, additions.current_y);
}

CGPoint VantleViewController::keyPadPoint(CGPoint pointInBaseView) const {
    VantleKeyPadView* pad = keyPadView();
    VantleBaseView* base = keyboardBaseView();
    // Touches arrive in base view coordinates, while the engine and the key pad work in the pad's
    // own. If either view is gone the point passes through unchanged.
    return pad && base ? pad->convertPointFromView(pointInBaseView, base) : pointInBaseView;
}

CGPoint VantleViewController::controlPadPoint(CGPoint pointInBaseView) const {
    VantleBaseView* base = keyboardBaseView();
    if (!controlPadVC_ || !base) return pointInBaseView;
    return controlPadVC_->view()->convertPointFromView(pointInBaseView, base);
}

// A true answer also means that controlPadVC_ is set, which is why callers use it without a
// further check. A control pad that is not in a view tree never claims a point.
bool VantleViewController::pointIsInControlPad(CGPoint pointInBaseView) const {
    if (!controlPadVC_ || !controlPadVC_->view()->superview()) return false;
    const UIView& pad = *controlPadVC_->view();
    return pad.bounds().contains(controlPadPoint(pointInBaseView));
}

// Expects a point in key pad coordinates. Without an engine manager the result is an empty string.
std::string VantleViewController::getNearestCharForPoint(CGPoint point, VNKeyboardID keyboardID) {
    if (!vantleEngineManager_) return {};
    return vantleEngineManager_->apiManager().getNearestCharForPoint(point, keyboardID).utf8String();
}

// Gives feedback for a finger going down, but types nothing: the character is sent by handleTap.
void VantleViewController::handleTapBegan(const UITouchPtr& touch) {
    VantleKeyPadView* pad = keyPadView();
    // While the accent choices are open, a new touch must not pop up another key beneath them.
    if (pad && pad->isAccentedViewVisible()) return;
    const CGPoint point = currentOf(touch);
    if (pointIsInControlPad(point)) {
        controlPadVC_->handleTap(controlPadPoint(point), VantleControlPadTouch_BEGAN, 0);
        return;
    }
    if (pad) pad->popupKey(getNearestCharForPoint(keyPadPoint(point), keyboardID_), 0);
    VantleAudioFeedback::shared()->playTock();
}

void VantleViewController::handleTapEnded(const UITouchPtr& touch) {
    const CGPoint point = currentOf(touch);
    if (pointIsInControlPad(point))
        controlPadVC_->handleTap(controlPadPoint(point), VantleControlPadTouch_ENDED, 0);
    // Runs for touches on the control pad too, since a finger may have gone down on a letter and
    // slid there, leaving that key popped.
    endActionsNotCompleted();
}

void VantleViewController::endActionsNotCompleted() {
    if (VantleKeyPadView* pad = keyPadView()) pad->restoreLastPoppedKey();
}

void VantleViewController::handleTap(const UITouchPtr& touch) {
    VantleKeyPadView* pad = keyPadView();
    // With the accent choices open the tap types no character, but the strip below is still faded
    // out.
    if (!pad || !pad->isAccentedViewVisible()) {
        const CGPoint point = originOf(touch);
        if (pointIsInControlPad(point))
            controlPadVC_->handleTap(controlPadPoint(point), VantleControlPadTouch_TAPPED, 0);
        else if (vantleEngineManager_)
            vantleEngineManager_->handlePoint(keyPadPoint(point));
    }
    if (vantleEngineManager_) vantleEngineManager_->setIsShowingSuggestion(false);
    if (suggestionVC_) suggestionVC_->fadeoutSuggestionsDeffered(true);
}

void VantleViewController::handleTapAndHoldBegan(const UITouchPtr& touch) {
    const CGPoint point = currentOf(touch);
    // The side is decided once, when the hold begins, and kept for the moves and the end. A finger
    // that slides from the keys onto the control pad thus stays with the key pad.
    holdInControlPad_ = pointIsInControlPad(point);
    VantleKeyPadView* pad = keyPadView();
    if (holdInControlPad_) {
        if (!pad || !pad->isAccentedViewVisible())
            controlPadVC_->handleTap(controlPadPoint(point), VantleControlPadTouch_BEGAN,
                                     VantleControlPadTap_HOLD);
        return;
    }
    if (pad) pad->longTapForKey(getNearestCharForPoint(keyPadPoint(point), keyboardID_));
}

void VantleViewController::handleTapAndHoldMoved(const UITouchPtr& touch) {
    const CGPoint point = currentOf(touch);
    // The control pad may have been dropped since the hold began, so the stored flag alone is not
    // enough to use it.
    if (holdInControlPad_) {
        if (controlPadVC_)
            controlPadVC_->handleTap(controlPadPoint(point), VantleControlPadTouch_MOVED,
                                     VantleControlPadTap_HOLD);
    } else if (VantleKeyPadView* pad = keyPadView()) {
        pad->longTapMoved(point);
    }
}

void VantleViewController::handleTapAndHoldEnded(const UITouchPtr& touch) {
    const CGPoint point = currentOf(touch);
    if (holdInControlPad_) {
        if (controlPadVC_)
            controlPadVC_->handleTap(controlPadPoint(point), VantleControlPadTouch_ENDED,
                                     VantleControlPadTap_HOLD);
    } else if (VantleKeyPadView* pad = keyPadView()) {
        pad->longTapEnded(keyPadPoint(point));
    }
    // Cleared on both paths, so the side of one hold does not reach into the next.
    holdInControlPad_ = false;
}

bool VantleViewController::shouldUseFastHoldSpeed(const UITouchPtr& touch) {
    // A hold of the return key comes sooner than one of a letter.
    const CGPoint point = currentOf(touch);
    // The order matters: the first test guarantees that the control pad exists before the second
    // one uses it.
    return pointIsInControlPad(point) && controlPadVC_->tapIsInReturnKey(controlPadPoint(point));
}

// The start of the swipe decides who handles it. One that starts on the control pad goes there and
// may come back through controlPadSwipe; any other goes straight to the table.
void VantleViewController::handleSwipe(int direction, const UITouchPtr& withTouch) {
    const CGPoint origin = originOf(withTouch);
    if (pointIsInControlPad(origin)) {
        controlPadVC_->sendSwipe(direction, controlPadPoint(origin), 1);
        return;
    }
    swipeAction(direction, withTouch);
}

// The touch may be null, as it is when the control pad reports the swipe, so it is only passed on
// to the animation and not read here.
void VantleViewController::swipeAction(int direction, const UITouchPtr& touch) {
    const bool rightToLeft =
        vantleEngineManager_ && vantleEngineManager_->apiManager().getRightToLeft();
    if (direction == kSwipeLeft || direction == kSwipeRight) {
        // Moving along the writing direction types a space and moving against it deletes. Left to
        // right, a right swipe gives true != false, a space; right to left, the same swipe gives
        // true != true, false, a backspace.
        const bool towardsText = (direction == kSwipeRight) != rightToLeft;
        if (towardsText)
            sendSpace(kSwipeVelocity);
        else
            sendBackspace(kSwipeVelocity);
    } else if (isGestureHandlingEnabled_ && vantleEngineManager_) {
        // Up and down step through the suggestions and need gesture handling switched on. Left and
        // right above do not ask for it.
        if (direction == kSwipeUp) vantleEngineManager_->handlePreviousSuggestion();
        if (direction == kSwipeDown) vantleEngineManager_->handleNextSuggestion();
    }
    // A direction outside 1 to 4 does nothing at all, not even the animation.
    if (direction >= kSwipeUp && direction <= kSwipeRight)
        if (VantleKeyPadView* pad = keyPadView()) pad->animateHomeRowBasedOnSwipe(direction, touch);
}

void VantleViewController::handleSwipe(int direction, int withNumberOfTouches,
                                       const std::vector<UITouchPtr>& withTouches) {
    (void)withTouches;
    // One-finger swipes have their own overload; here they must not touch the space-bar setting.
    if (withNumberOfTouches < 2) return;
    // The settings notice lays the keyboard out again.
    if (direction == kSwipeDown)
        VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW,
                                                                   Value(false));
    else if (direction == kSwipeUp)
        VantleSettingsManager::sharedSettingsManager().saveSetting(VANTLE_SETTINGS_SPACEBAR_ROW,
                                                                   Value(true));
}

void VantleViewController::handleSwipeAndHoldBegan(int direction, const UITouchPtr& touch) {
    // Each step of a held left swipe does the left swipe's work again.
    if (direction == kSwipeLeft && !pointIsInControlPad(originOf(touch)))
        swipeAction(kSwipeLeft, touch);
}

void VantleViewController::handleSwipeAndHoldContinued(int direction, const UITouchPtr& touch) {
    // Every further step is handled like the first, so a held swipe repeats for as long as the
    // classifier reports it.
    handleSwipeAndHoldBegan(direction, touch);
}

// Besides the space itself, this ends a visit to numbers or symbols and, in the minimal layout,
// counts a word.
void VantleViewController::sendSpace(float velocity) {
    if (!vantleEngineManager_) return;
    vantleEngineManager_->handleSpace(velocity);
    if (keyboardID_ == kVNKeyboardIDNumbers || keyboardID_ == kVNKeyboardIDSymbols) {
        // The way back leads to the field's own page, not simply to letters: a number field stays
        // on numbers, an ordinary one returns to QWERTY.
        keyboardIDNeedsChange(keyboardIDForField(proxy_));
    } else if (isLetterKeyboard(keyboardID_) &&
               keyboardLayoutState_ == VantleKeyboardLayoutState_MINIMAL) {
        VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
        // The count lives in the settings and so outlasts this controller. It is saved at each
        // space, but an event goes out at every tenth: at 10, 20, 30, not at 11.
        const std::int64_t count = settings.integerSetting(VANTLE_EVENT_COUNT_WORDS_TYPED_MINIMAL) + 1;
        settings.saveSetting(VANTLE_EVENT_COUNT_WORDS_TYPED_MINIMAL, Value(count));
        if (count % 10 == 0 && eventManager_)
            eventManager_->generateWordsTypeMinimalEvent(static_cast<std::uint64_t>(count));
    }
}

void VantleViewController::sendBackspace(float velocity) {
    if (!vantleEngineManager_) return;
    vantleEngineManager_->handleBackspace(velocity);
    // Read after the backspace, because the text that remains decides whether the strip still has
    // a word to serve.
    const std::string before =
        proxy_ ? proxy_->documentContextBeforeInput().value_or("") : std::string();
    // Empty text counts as blank too, as all_of is true for an empty range. The unsigned char
    // parameter matters: isspace is undefined for the negative values that UTF-8 bytes can have as
    // plain char.
    const bool blank = std::all_of(before.begin(), before.end(), [](unsigned char c) {
        return std::isspace(c) != 0;
    });
    if (blank && suggestionVC_) suggestionVC_->fadeoutSuggestionsDeffered(true);
}

// The strip starts to fade before the newline goes to the engine.
void VantleViewController::sendReturn() {
    if (suggestionVC_) suggestionVC_->fadeoutSuggestionsDeffered(true);
    if (vantleEngineManager_) vantleEngineManager_->handleNewline();
}

// --- The control pad's keys ------------------------------------------------------------------

void VantleViewController::controlPadSpaceTapped() {
    sendSpace(0);
    // The row sweeps right for a tapped space whatever the writing direction, with no touch to
    // follow.
    if (VantleKeyPadView* pad = keyPadView()) pad->animateHomeRowBasedOnSwipe(kSwipeRight, nullptr);
}

void VantleViewController::controlPadBackspaceTapped() {
    sendBackspace(0);
    if (VantleKeyPadView* pad = keyPadView()) pad->animateHomeRowBasedOnSwipe(kSwipeLeft, nullptr);
}

void VantleViewController::controlPadReturnTapped() {
    sendReturn();
}

void VantleViewController::controlPadTextTapped(const std::string& text, CGPoint point) {
    if (!vantleEngineManager_ || !controlPadVC_) return;
    VantleBaseView* base = keyboardBaseView();
    // The point comes in control pad coordinates and has to go through the base view, since
    // keyPadPoint converts from there.
    const CGPoint inBase = base ? controlPadVC_->view()->convertPoint(point, base) : point;
    // The text is given along with the point, so the engine is told which character was meant.
    vantleEngineManager_->handlePoint(keyPadPoint(inBase), text);
}

void VantleViewController::controlPadShiftTapped() {
    if (!vantleEngineManager_) return;
    vantleEngineManager_->apiManager().shiftWasTapped();
    vantleEngineManager_->releaseCapsLock();
}

void VantleViewController::controlPadShiftDoubleTapped() {
    if (vantleEngineManager_) vantleEngineManager_->apiManager().shiftWasDoubleTapped();
}

void VantleViewController::controlPadNextPageTapped() {
    keyboardIDNeedsChange(nextKeyboardID());
}

void VantleViewController::controlPadPreviousPageTapped() {
    keyboardIDNeedsChange(previousKeyboardID());
}

void VantleViewController::controlPadNextInputMode() {
    NotificationCenter::defaultCenter().post(VANTLE_NOTIFICATION_NEXT_KEYBOARD);
}

void VantleViewController::controlPadLanguageSwipe(bool next) {
    fastSwitchToNextLanguage(next);
}

void VantleViewController::controlPadSwipe(int direction) {
    swipeAction(direction, nullptr);
}

// --- Leaving the emoji pad --------------------------------------------------------------------

void VantleViewController::undoUserInvokedEmojiKeyboard() {
    // The field's page is used when it is a letter page. For a number or number pad field the
    // result is QWERTY, and configureKeyboardTextInputTrait then moves on to the field's own page.
    const VNKeyboardID field = keyboardIDForField(proxy_);
    const VNKeyboardID letters = isLetterKeyboard(field) ? field : kVNKeyboardIDQWERTY;
    // Through the page change, so that the key pad shows the page the id
    // names; the page change announces a new page itself.
    if (letters != keyboardID_ && keyPadView())
        keyboardIDNeedsChange(letters);
    else
        VantleAudioFeedback::shared()->announceKeyboardForID(keyboardID_);
    // The stored settings are applied again on either path, so the layout is restored even when
    // the page did not change.
    updateKeyboardInvisible(storedBool(VANTLE_SETTINGS_INVISIBLE),
                            storedBool(VANTLE_SETTINGS_SPACEBAR_ROW));
    attachGestureRecognizer();
}

// --- Delegate answers ----------------------------------------------------------------------

VantleKeyMap VantleViewController::getKeyMapForSize(CGSize size) {
    VantleKeyMap map;
    if (!vantleEngineManager_) return map;
    // The engine's characters are turned into UTF-8 strings under the same points, so the key pad
    // needs no engine string type. Several characters at one point keep their order. Without an
    // engine the map is empty.
    for (const auto& [point, characters] :
         vantleEngineManager_->getPointToCharVectorMapForKeyboardSize(size, keyboardID_)) {
        std::vector<std::string>& texts = map[point];
        for (const VNUnicodeString& character : characters) texts.push_back(character.utf8String());
    }
    return map;
}

void VantleViewController::sendAccentedKeyPress(const std::string& accent, CGPoint point) {
    // The point is handed on unconverted, so it has to be in key pad coordinates already.
    if (vantleEngineManager_) vantleEngineManager_->handlePoint(point, accent);
}

UIFont VantleViewController::getKeypadFont() const {
    const std::shared_ptr<VantleTheme> theme = currentTheme();
    // The fixed font serves until there is a theme to ask.
    const UIFont font = theme ? theme->fontKeyboardNormal() : UIFont::fontWithName("HelveticaNeue", 24);
    const bool pad = deviceIsPad();
    // The small size shrinks a phone's keys only: a pad's stay at its factor.
    double factor = pad                                      ? 1.2
                    : keyboardSizeVN_ == VNKeyboardSize_LARGE ? 1.2
                    : keyboardSizeVN_ == VNKeyboardSize_SMALL ? 0.85
                                                              : 1.0;
    // The factors multiply. For a 24 point font, a large phone keyboard in landscape gives 24 *
    // 1.2 * 0.9 = 25.92, a small one in portrait 24 * 0.85 = 20.4, and a pad in landscape 24 * 1.2
    // * 1.2 = 34.56.
    if (isInLandscape()) factor *= pad ? 1.2 : 0.9;
    return font.fontWithSize(font.pointSize() * factor);
}

bool VantleViewController::isInLandscape() const {
    return client_ && client_->isInLandscape();
}

void VantleViewController::showSuggestions(const std::vector<std::string>& suggestions,
                                           int selectedIndex, VNSuggestionsType type) {
    if (!suggestionVC_) return;
    // Set before the list is handed over, so the strip knows what kind of entries it is about to
    // show.
    suggestionVC_->setIsPunctuation(type == VNSuggestionsType_PUNCTUATION);
    // An empty result also clears the engine's showing flag, which keeps the engine and the hidden
    // strip in step.
    if (type == VNSuggestionsType_EMPTY) {
        if (vantleEngineManager_) vantleEngineManager_->setIsShowingSuggestion(false);
        suggestionVC_->displaySuggestionView(false);
    }
    suggestionVC_->showSuggestions(suggestions, selectedIndex);
}

void VantleViewController::selectSuggestionWithIndex(int index) {
    if (suggestionVC_) suggestionVC_->selectSuggestionWithIndex(index);
}

void VantleViewController::dictionaryModifiedWithEvent(VNDictionaryChangeEvent event,
                                                       const std::string& word) {
    // Only changes made by the user are announced; other events go silently to the word lists
    // below.
    if (event == VNDictionaryChangeEvent_ADDED_BY_USER)
        showStatusLine("Learned " + word);
    else if (event == VNDictionaryChangeEvent_REMOVED_BY_USER)
        showStatusLine("Forgot " + word);
    if (dictionaryManager_) dictionaryManager_->dictionaryModifiedWithWord(word, learnsWordForEvent(event));
}

// --- Status line ---------------------------------------------------------------------------------

void VantleViewController::showStatusLine(const std::string& text) {
    VantleKeyPadView* pad = keyPadView();
    // Without a key pad there is nowhere to put the line, and the strip stays as it is.
    if (!pad) return;
    // One line at a time: a newer one takes the place of the one shown.
    if (statusView_) statusView_->removeFromSuperview();
    // The pending removal belonged to the line just replaced. Left active, it would also make
    // voiceOverStatusChanged believe that the new line already has one.
    statusRemoval_.cancel();
    // The line is centred on the strip it replaces: a strip with its middle at 20 puts the 14
    // point line at y = 13. Without a strip the middle is 7 and the line sits at the top.
    const double stripMid = suggestionVC_ ? suggestionVC_->view()->frame().midY() : kStatusLineHeight / 2;
    auto line = std::make_shared<UILabel>(CGRectMake(0, stripMid - kStatusLineHeight / 2,
                                                     pad->bounds().size.width, kStatusLineHeight));
    line->setText(text);
    line->setTextAlignment(NSTextAlignment::Center);
    if (suggestionVC_) line->setFont(suggestionVC_->currentTextFont());
    if (const std::shared_ptr<VantleTheme> theme = currentTheme()) line->setTextColor(theme->fontColour());
    line->setBackgroundColor(UIColor::clearColor());
    // Touches pass through the line to the keys beneath it.
    line->setUserInteractionEnabled(false);
    pad->addSubview(line);
    statusView_ = line;
    if (suggestionVC_) suggestionVC_->view()->setHidden(true);
    // The screen reader may still be reading it: it stays until the reader
    // stops or a newer line comes.
    if (!UIAccessibilityIsVoiceOverRunning()) scheduleStatusLineRemoval();
}

void VantleViewController::scheduleStatusLineRemoval() {
    if (!statusView_) return;
    // The removal takes its own line, never a newer one.
    std::weak_ptr<UILabel> line = statusView_;
    // Both captures are weak, so a waiting task keeps neither the controller nor the label alive
    // and does nothing if either has gone by then.
    std::weak_ptr<UIViewController> self = weak_from_this();
    statusRemoval_.cancel();
    statusRemoval_ = RunLoop::main().postAfter(durationFromSeconds(kStatusLineSeconds), [self, line] {
        auto controller = std::static_pointer_cast<VantleViewController>(self.lock());
        if (auto shown = line.lock(); controller && shown) controller->removeStatusLine(shown);
    });
}

void VantleViewController::removeStatusLine(const std::shared_ptr<UILabel>& line) {
    line->removeFromSuperview();
    // The strip comes back only when the line removed is the current one; a newer line still needs
    // the space.
    if (statusView_ != line) return;
    statusView_.reset();
    if (suggestionVC_) suggestionVC_->view()->setHidden(false);
}

void VantleViewController::voiceOverStatusChanged() {
    // Called when the screen reader starts or stops. On a stop, a line that was left up gets its
    // 0.5 seconds from now; a removal already under way is not restarted, and with no line showing
    // the call does nothing.
    if (!UIAccessibilityIsVoiceOverRunning() && !statusRemoval_.isActive()) scheduleStatusLineRemoval();
}

} // namespace vantle
