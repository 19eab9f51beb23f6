// The main controller's gestures, pages, fields and delegate answers.

#include "VantleViewController.h"

#include "VantleBreadcrumb.h"

#include <Log.h>
#include <UIDevice.h>
#include <UITapGestureRecognizer.h>
#include <UITouchAdditions.h>
#include <VantleAudioFeedback.h>
#include <VantleSettingsManager.h>

#include <algorithm>
#include <cctype>

namespace vantle {

namespace {

constexpr const char* kLogCategory = "keyboard";

bool isLetterKeyboard(VNKeyboardID id) {
    return id == kVNKeyboardIDLetters || id == kVNKeyboardIDQWERTY || id == kVNKeyboardIDEmail;
}

// Directions of the touch classifier.
constexpr int kSwipeUp = 1;
constexpr int kSwipeLeft = 3;
constexpr int kSwipeRight = 4;

constexpr float kSwipeVelocity = 1.0f;

} // namespace

// --- Pages and fields ---------------------------------------------------------------------

VNKeyboardID VantleViewController::keyboardIDForKeyboardType(int keyboardType,
                                                             int autocorrectionType) {
    if (autocorrectionType == static_cast<int>(AutocorrectionType::No)) return kVNKeyboardIDEmail;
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

VNKeyboardID VantleViewController::keyboardIDForField(const TextDocumentProxy* proxy) {
    if (!proxy) return kVNKeyboardIDQWERTY;
    return keyboardIDForKeyboardType(static_cast<int>(proxy->keyboardType()),
                                     static_cast<int>(proxy->autocorrectionType()));
}

void VantleViewController::keyboardIDNeedsChange(VNKeyboardID keyboardID) {
    if (keyboardID == keyboardID_) return;
    keyboardID_ = keyboardID;
    if (vantleEngineManager_) vantleEngineManager_->setActiveKeyboardID(keyboardID);
    const bool emoji = keyboardID == kVNKeyboardIDEmojis;
    VantleKeyPadView* pad = keyPadView();
    if (pad) pad->setHidden(emoji);
    if (controlPadVC_) controlPadVC_->view()->setHidden(emoji);
    if (pad && !pad->isHidden()) loadKeypadView();
    if (controlPadVC_ && !controlPadVC_->view()->isHidden()) {
        controlPadVC_->changeControlForKeyboard(keyboardID);
        if (vantleEngineManager_) vantleEngineManager_->releaseCapsLock();
    }
    showLanguage();
}

void VantleViewController::configureKeyboardTextInputTrait(TextDocumentProxy* proxy) {
    if (!vantleEngineManager_ || !vantleEngineManager_->isResourceLoaded()) return;
    const TextInputTraits traits = proxy ? proxy->traits() : TextInputTraits{};
    vantleEngineManager_->configureKeyboardTextInputTrait(traits);
    if (controlPadVC_) {
        controlPadVC_->configureEnterKey(traits.returnKeyType);
        controlPadVC_->keyboardDidChange();
    }
    keyboardIDNeedsChange(keyboardIDForField(proxy));
}

void VantleViewController::_setLanguagePack(const std::string& code) {
    if (!vantleEngineManager_) return;
    Error error;
    const bool loaded = vantleEngineManager_->loadLanguage(code, &error);
    keyboardID_ = keyboardIDForField(proxy_);
    if (loaded) {
        if (VantleKeyPadView* pad = keyPadView()) pad->clearKeypadViewCache();
        loadKeypadView();
        configureKeyboardTextInputTrait(proxy_);
        showLanguage();
        if (controlPadVC_) controlPadVC_->keyboardDidChange();
    } else {
        log(LogLevel::Warning, kLogCategory,
            "Loading language failed with error: " + error.description + " (" +
                error.failureReason + ")");
        if (VantleKeyPadView* pad = keyPadView()) pad->displayMsgView(kLanguageSwitchFailedMessage);
    }
}

void VantleViewController::showLanguage() {
    if (!controlPadVC_ || !vantleEngineManager_ || !isLetterKeyboard(keyboardID_)) return;
    std::optional<Value> installed = VantleSettingsManager::sharedSettingsManager().getSetting(
        VANTLE_SETTINGS_LANGUAGE_INSTALLED_ORDER);
    const Array* languages = installed ? installed->array() : nullptr;
    if (!languages || languages->size() <= 1) return;
    std::string code = vantleEngineManager_->currentLanguage();
    code = code.substr(0, code.find('-'));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    controlPadVC_->displayInSpacebar(code);
}

// --- Gestures --------------------------------------------------------------------------------

void VantleViewController::enableGestures() {
    isGestureHandlingEnabled_ = true;
    isAllowingKeyTaps_ = true;
    VantleBaseView* base = keyboardBaseView();
    if (!base || !base->gestureRecognizers().empty()) return;
    if (VantleKeyPadView* pad = keyPadView()) {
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
    return dynamic_cast<UITapGestureRecognizer*>(&other) != nullptr;
}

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
    return pad && base ? pad->convertPointFromView(pointInBaseView, base) : pointInBaseView;
}

CGPoint VantleViewController::controlPadPoint(CGPoint pointInBaseView) const {
    VantleBaseView* base = keyboardBaseView();
    if (!controlPadVC_ || !base) return pointInBaseView;
    return controlPadVC_->view()->convertPointFromView(pointInBaseView, base);
}

bool VantleViewController::pointIsInControlPad(CGPoint pointInBaseView) const {
    if (!controlPadVC_ || !controlPadVC_->view()->superview()) return false;
    const UIView& pad = *controlPadVC_->view();
    return pad.bounds().contains(controlPadPoint(pointInBaseView));
}

std::string VantleViewController::getNearestCharForPoint(CGPoint point, VNKeyboardID keyboardID) {
    if (!vantleEngineManager_) return {};
    return vantleEngineManager_->apiManager().getNearestCharForPoint(point, keyboardID).utf8String();
}

void VantleViewController::handleTapBegan(const UITouchPtr& touch) {
    VantleKeyPadView* pad = keyPadView();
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
    endActionsNotCompleted();
}

void VantleViewController::endActionsNotCompleted() {
    if (VantleKeyPadView* pad = keyPadView()) pad->restoreLastPoppedKey();
}

void VantleViewController::handleTap(const UITouchPtr& touch) {
    VantleKeyPadView* pad = keyPadView();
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

void VantleViewController::handleSwipe(int direction, const UITouchPtr& withTouch) {
    if (pointIsInControlPad(originOf(withTouch))) return;
    const bool rightToLeft =
        vantleEngineManager_ && vantleEngineManager_->apiManager().getRightToLeft();
    if (direction == kSwipeLeft || direction == kSwipeRight) {
        const bool towardsText = (direction == kSwipeRight) != rightToLeft;
        if (towardsText)
            sendSpace(kSwipeVelocity);
        else
            sendBackspace(kSwipeVelocity);
    }
    if (direction >= kSwipeUp && direction <= kSwipeRight)
        if (VantleKeyPadView* pad = keyPadView()) pad->animateHomeRowBasedOnSwipe(direction, withTouch);
}

void VantleViewController::sendSpace(float velocity) {
    if (!vantleEngineManager_) return;
    vantleEngineManager_->handleSpace(velocity);
    if (keyboardID_ == kVNKeyboardIDNumbers || keyboardID_ == kVNKeyboardIDSymbols) {
        keyboardIDNeedsChange(keyboardIDForField(proxy_));
    } else if (isLetterKeyboard(keyboardID_) &&
               keyboardLayoutState_ == VantleKeyboardLayoutState_MINIMAL) {
        VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
        const std::int64_t count = settings.integerSetting(VANTLE_EVENT_COUNT_WORDS_TYPED_MINIMAL) + 1;
        settings.saveSetting(VANTLE_EVENT_COUNT_WORDS_TYPED_MINIMAL, Value(count));
        if (count % 10 == 0 && eventManager_)
            eventManager_->generateWordsTypeMinimalEvent(static_cast<std::uint64_t>(count));
    }
}

void VantleViewController::sendBackspace(float velocity) {
    if (!vantleEngineManager_) return;
    vantleEngineManager_->handleBackspace(velocity);
    const std::string before =
        proxy_ ? proxy_->documentContextBeforeInput().value_or("") : std::string();
    const bool blank = std::all_of(before.begin(), before.end(), [](unsigned char c) {
        return std::isspace(c) != 0;
    });
    if (blank && suggestionVC_) suggestionVC_->fadeoutSuggestionsDeffered(true);
}

// --- Delegate answers ----------------------------------------------------------------------

VantleKeyMap VantleViewController::getKeyMapForSize(CGSize size) {
    VantleKeyMap map;
    if (!vantleEngineManager_) return map;
    for (const auto& [point, characters] :
         vantleEngineManager_->getPointToCharVectorMapForKeyboardSize(size, keyboardID_)) {
        std::vector<std::string>& texts = map[point];
        for (const VNUnicodeString& character : characters) texts.push_back(character.utf8String());
    }
    return map;
}

void VantleViewController::sendAccentedKeyPress(const std::string& accent, CGPoint point) {
    if (vantleEngineManager_) vantleEngineManager_->handlePoint(point, accent);
}

UIFont VantleViewController::getKeypadFont() const {
    const std::shared_ptr<VantleTheme> theme = currentTheme();
    const UIFont font = theme ? theme->fontKeyboardNormal() : UIFont::fontWithName("HelveticaNeue", 24);
    const bool pad = deviceIsPad();
    // The small size shrinks a phone's keys only: a pad's stay at its factor.
    double factor = pad                                      ? 1.2
                    : keyboardSizeVN_ == VNKeyboardSize_LARGE ? 1.2
                    : keyboardSizeVN_ == VNKeyboardSize_SMALL ? 0.85
                                                              : 1.0;
    if (isInLandscape()) factor *= pad ? 1.2 : 0.9;
    return font.fontWithSize(font.pointSize() * factor);
}

bool VantleViewController::isInLandscape() const {
    return client_ && client_->isInLandscape();
}

void VantleViewController::showSuggestions(const std::vector<std::string>& suggestions,
                                           int selectedIndex, VNSuggestionsType type) {
    (void)suggestions;
    (void)selectedIndex;
    if (!suggestionVC_) return;
    suggestionVC_->setIsPunctuation(type == VNSuggestionsType_PUNCTUATION);
    if (type == VNSuggestionsType_EMPTY) {
        if (vantleEngineManager_) vantleEngineManager_->setIsShowingSuggestion(false);
        suggestionVC_->displaySuggestionView(false);
    }
}

void VantleViewController::dictionaryModifiedWithEvent(VNDictionaryChangeEvent event,
                                                       const std::string& word) {
    if (dictionaryManager_) dictionaryManager_->dictionaryModifiedWithWord(word, learnsWordForEvent(event));
}

} // namespace vantle
