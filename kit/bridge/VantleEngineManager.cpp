#include "VantleEngineManager.h"

#include "VantleAudioFeedback.h"
#include "VantleStringConversions.h"

#include <Log.h>
#include <NotificationCenter.h>
#include <VantleAPI.h>
#include <VantleFileManager.h>

#include <algorithm>
#include <chrono>

using vantle::TextRange;

namespace {

constexpr const char* kLogCategory = "engine-manager";
constexpr const char* kNoPackError = "VantleEngineResourceNotFoundError";

int utf16Length(const std::optional<std::string>& text) {
    return text ? static_cast<int>(NSStringToString(std::string_view(*text)).length()) : 0;
}

VNUnicodeString slice(const VNUnicodeString& text, int from, int to) {
    return VNUnicodeString(
        text.units().substr(static_cast<size_t>(from), static_cast<size_t>(to - from)));
}

// How many times the host's delete-backward must run to take the text back
// from `to` to `from`: the host removes one grapheme cluster of its own text
// each time, so the clusters are counted in that same text.
int deletionsBetween(const VNUnicodeString& text, int from, int to) {
    int count = 0;
    for (int position = to; position > from; ++count)
        position -= text.lengthOfPreviousGraphemeAt(position);
    return count;
}

} // namespace

VantleEngineManager& VantleEngineManager::sharedVantleEngineManagerWithControlDelegate(
    VantleEngineManagerControlDelegate* controlDelegate,
    VantleKeyboardExtensionInputVCDelegate* dataDelegate) {
    static bool created = false;
    static VantleEngineManager manager;
    if (created && manager.controlDelegate_) manager.controlDelegate_->teardown();
    created = true;
    manager.controlDelegate_ = controlDelegate;
    manager.dataDelegate_ = dataDelegate;
    return manager;
}

VantleEngineManager::VantleEngineManager() : apiManager_(std::make_unique<VantleAPIManager>(this)) {
    vantle::NotificationCenter::defaultCenter().addObserver(
        this, vantle::VANTLE_SETTINGS_DidChangeNotification,
        [this](const vantle::Notification& notification) { _settingsChanged(notification); });
    std::string language = vantle::VantleSettingsManager::getBundledLanguage();
    try {
        language = mySettingsManager().currentLanguage();
    } catch (const vantle::NamedException&) {
        // A store without its language falls back like a missing pack.
    }
    vantle::Error error;
    const bool loaded = loadLanguage(language, &error);
    inExtensionMode_ = false;
    if (loaded)
        setInitialStatesAndSettings();
    else if (controlDelegate_)
        controlDelegate_->initialLoadLanguageDidFailWithError(error);
}

VantleEngineManager::~VantleEngineManager() {
    forceMove_.cancel();
    apiManager_.reset();
    vantle::NotificationCenter::defaultCenter().removeObserver(this);
}

vantle::VantleSettingsManager& VantleEngineManager::mySettingsManager() const {
    return vantle::VantleSettingsManager::sharedSettingsManager();
}

vantle::TextDocumentProxy* VantleEngineManager::proxy() const {
    return dataDelegate_ ? dataDelegate_->getTextDocumentProxy() : nullptr;
}

// --- Set-up ----------------------------------------------------------------------

bool VantleEngineManager::loadLanguage(const std::string& requested, vantle::Error* error) {
    vantle::VantleFileManager& files = vantle::VantleFileManager::sharedInstance();
    std::string language = requested;
    std::optional<std::filesystem::path> path = files.pathForLanguage(language);
    if (!path) {
        const std::string bundled = vantle::VantleSettingsManager::getBundledLanguage();
        std::optional<vantle::Value> stored =
            mySettingsManager().getSetting(vantle::VANTLE_SETTINGS_LANGUAGE_PACK_KEY);
        if (!stored || stored->stringValue() != bundled)
            mySettingsManager().saveSetting(vantle::VANTLE_SETTINGS_LANGUAGE_PACK_KEY,
                                            vantle::Value(bundled));
        language = bundled;
        path = files.pathForLanguage(language);
        if (!path) {
            if (error)
                *error = vantle::Error{VANTLE_ENGINE_ERROR_DOMAIN, 2, kNoPackError,
                                       requested == bundled ? "No language pack for " + bundled
                                                            : "No language pack for " + requested +
                                                                  " nor for " + bundled};
            return false;
        }
    }

    bool loaded = false;
    std::optional<vantle::Error> loadError;
    vantle::MaybeError readError =
        files.readFilePath(path, [&](const std::optional<std::filesystem::path>& handed) {
            if (!handed) return;
            vantle::Error failure;
            loaded = apiManager_->loadAPIForLanguage(language, *handed, &failure);
            if (!loaded) loadError = failure;
        });
    if (readError || !loaded) {
        if (error) {
            if (readError)
                *error = *readError;
            else if (loadError)
                *error = *loadError;
            else
                *error = vantle::Error{VANTLE_ENGINE_ERROR_DOMAIN, 2, kNoPackError,
                                       "The language pack could not be opened"};
        }
        return false;
    }
    currentLanguage_ = language;
    apiManager_->getApi()->setIsTracking(true);
    std::optional<std::filesystem::path> writable = files.getWritableDirectory();
    if (files.canwriteToResource() && writable)
        apiManager_->setWritableDirectoryForEngine(*writable);
    else
        VantleAPI::dontWriteToDisk();
    return true;
}

void VantleEngineManager::setInitialStatesAndSettings() {
    isLastActionSwipeRight_ = false;
    pendingForceCursorMove_ = false;
    forceMove_.cancel();
    isShowingSuggestion_ = false;
    composingRegion_ = {0, 0};
    textInput_ = nullptr;
    _setInitialEngineSettings();
}

void VantleEngineManager::_setInitialEngineSettings() {
    vantle::VantleSettingsManager& settings = mySettingsManager();
    setVantleVoiceFeedback(settings.boolSetting(vantle::VANTLE_SETTINGS_SPEAK));
    setVantleFastDelete(settings.boolSetting(vantle::VANTLE_SETTINGS_FAST_DELETE));
    apiManager_->setVantleUserAutoCapitalization(
        settings.boolSetting(vantle::VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION));
}

void VantleEngineManager::setVantleFastDelete(bool on) {
    apiManager_->setDeleteMode(on ? VNDeleteMode_FAST : VNDeleteMode_NORMAL);
}

void VantleEngineManager::setVantleVoiceFeedback(bool on) {
    apiManager_->setVantleVoiceFeedback(on);
}

void VantleEngineManager::_settingsChanged(const vantle::Notification& notification) {
    if (!apiManager_ || !apiManager_->isResourceLoaded()) return;
    if (const vantle::Dictionary* changed = notification.object.dictionary())
        _appleSettings(*changed);
}

void VantleEngineManager::_appleSettings(const vantle::Dictionary& changed) {
    vantle::VantleSettingsManager& settings = mySettingsManager();
    bool applied = false;
    auto has = [&](const char* key) {
        const bool present = changed.find(key) != changed.end();
        applied = applied || present;
        return present;
    };
    if (has(vantle::VANTLE_SETTINGS_USER_AUTO_CORRECTION))
        apiManager_->setVantleUserAutoCorrection(
            settings.boolSetting(vantle::VANTLE_SETTINGS_USER_AUTO_CORRECTION));
    if (has(vantle::VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION))
        apiManager_->setVantleUserAutoCapitalization(
            settings.boolSetting(vantle::VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION));
    if (has(vantle::VANTLE_SETTINGS_FAST_DELETE))
        setVantleFastDelete(settings.boolSetting(vantle::VANTLE_SETTINGS_FAST_DELETE));
    if (has(vantle::VANTLE_SETTINGS_SPEAK))
        apiManager_->setVantleVoiceFeedback(settings.boolSetting(vantle::VANTLE_SETTINGS_SPEAK));
    // The user's settings are general; the field's traits (a URL or e-mail
    // field, a secure one) still hold for the field at hand.
    if (applied && fieldTraits_) applyTextInputTraits(*fieldTraits_);
}

// --- Keyboard entry points -------------------------------------------------------------

void VantleEngineManager::handlePoint(CGPoint point) {
    isLastActionSwipeRight_ = false;
    apiManager_->sendTapPoint(point);
}

void VantleEngineManager::handlePoint(CGPoint point, const std::string& text) {
    isLastActionSwipeRight_ = false;
    apiManager_->sendTapPoint(point, text);
}

void VantleEngineManager::handleEmoji(const std::string& text) {
    isLastActionSwipeRight_ = false;
    apiManager_->sendTapEmoji(text);
    vantle::VantleSettingsManager& settings = mySettingsManager();
    const std::int64_t count = settings.integerSetting(vantle::VANTLE_EVENT_COUNT_EMOJIS_TYPED) + 1;
    if (count % 10 == 0) eventManager_.generateEmojiTypedEvent(static_cast<std::uint64_t>(count));
    settings.saveSetting(vantle::VANTLE_EVENT_COUNT_EMOJIS_TYPED, vantle::Value(count));
}

void VantleEngineManager::handleSpace(float velocity) {
    isLastActionSwipeRight_ = true;
    apiManager_->space(velocity);
    if (velocity > 0) VantleAudioFeedback::shared()->playFlickSound();
}

void VantleEngineManager::handleBackspace(float velocity) {
    isLastActionSwipeRight_ = false;
    apiManager_->backspace(velocity);
    if (velocity > 0) VantleAudioFeedback::shared()->playFlickSound();
}

void VantleEngineManager::handleNewline() {
    isLastActionSwipeRight_ = false;
    apiManager_->enter(0.0f);
}

void VantleEngineManager::handlePreviousSuggestion() {
    isLastActionSwipeRight_ = false;
    apiManager_->previousSuggestion();
    VantleAudioFeedback::shared()->playFlickUpdDownSound();
}

void VantleEngineManager::handleNextSuggestion() {
    isLastActionSwipeRight_ = false;
    apiManager_->nextSuggestion();
    VantleAudioFeedback::shared()->playFlickUpdDownSound();
}

void VantleEngineManager::setActiveKeyboardID(VNKeyboardID keyboardID) {
    isLastActionSwipeRight_ = false;
    apiManager_->setActiveKeyboard(keyboardID);
    VantleAudioFeedback::shared()->announceKeyboardForID(keyboardID);
}

void VantleEngineManager::releaseCapsLock() {
    isLastActionSwipeRight_ = false;
    vantle::TextDocumentProxy* host = proxy();
    const auto type = host ? host->autocapitalizationType() : vantle::AutocapitalizationType::None;
    apiManager_->setCapitalizationMode(
        mySettingsManager().boolSetting(vantle::VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION)
            ? capitalizationModeForType(type)
            : VNCapitalizationMode_NONE);
}

void VantleEngineManager::startTypingSession() {
    apiManager_->startTypingSession(false);
}

void VantleEngineManager::configureKeyboardTextInputTrait(const vantle::TextInputTraits& traits) {
    setInitialStatesAndSettings();
    fieldTraits_ = traits;
    applyTextInputTraits(traits);
}

void VantleEngineManager::applyTextInputTraits(const vantle::TextInputTraits& traits) {
    if (traits.keyboardType == vantle::KeyboardType::URL ||
        traits.keyboardType == vantle::KeyboardType::EmailAddress) {
        apiManager_->setCapitalizationMode(VNCapitalizationMode_NONE);
        apiManager_->setFieldAction(VNFieldAction_GO);
        apiManager_->setTextFieldType(VNTextFieldType_EMAIL_OR_URL);
        return;
    }
    vantle::VantleSettingsManager& settings = mySettingsManager();
    apiManager_->setFieldAction(fieldActionForReturnKeyType(traits.returnKeyType));
    apiManager_->setCapitalizationMode(
        settings.boolSetting(vantle::VANTLE_SETTINGS_USER_AUTO_CAPITALIZATION)
            ? capitalizationModeForType(traits.autocapitalizationType)
            : VNCapitalizationMode_NONE);
    apiManager_->setCorrectionMode(traits.autocorrectionType == vantle::AutocorrectionType::No
                                       ? VNCorrectionMode_NO_AUTOCORRECTION
                                       : VNCorrectionMode_NORMAL);
    apiManager_->setTextFieldType(settings.boolSetting(vantle::VANTLE_SETTINGS_USER_AUTO_CORRECTION)
                                      ? VNTextFieldType_TEXT
                                      : VNTextFieldType_AUTOCORRECTION_OFF_BY_USER);
    if (textFieldTypeForSecureText(traits.secureTextEntry))
        apiManager_->setCapitalizationMode(VNCapitalizationMode_NONE);
}

VNKeyboard::KeyMap
VantleEngineManager::getPointToCharVectorMapForKeyboardSize(CGSize size, VNKeyboardID keyboardID) {
    apiManager_->setPlatformKeyboardSize(size);
    apiManager_->setActiveKeyboard(keyboardID);
    return apiManager_->getPointToCharVectorMapForKeyboard(keyboardID);
}

void VantleEngineManager::deleteBackwards() {
    if (vantle::TextDocumentProxy* host = proxy()) host->deleteBackward();
}

// --- Host change notices --------------------------------------------------------------

void VantleEngineManager::textWillChange(vantle::TextInput* input) {
    vantle::TextDocumentProxy* host = proxy();
    textAfterCursorOnWillChange_ = host ? host->documentContextAfterInput() : std::nullopt;
    if (!inExtensionMode_) textInput_ = input;
}

bool VantleEngineManager::textDidChange(vantle::TextInput* input) {
    if (pendingForceCursorMove_) {
        // Once per pending move, however many notices come before it runs.
        if (!forceMove_.isActive())
            forceMove_ = vantle::RunLoop::main().postAfter(std::chrono::milliseconds(10),
                                                           [this] { forceMoveCursor(); });
        return false;
    }
    bool started = false;
    const bool beyond = _cursorMovementBeyondKnownContex(); // always: it refreshes the context
    if (beyond || _potentialNewFieldDetected() || _cursorMovementWithinKnownContext()) {
        startTypingSession();
        started = true;
    }
    if (!inExtensionMode_) {
        textInput_ = input;
        vantle::TextDocumentProxy* host = proxy();
        if (host && host->hasText() && controlDelegate_) controlDelegate_->enableReturnKeyNow();
    }
    return started;
}

void VantleEngineManager::selectionWillChange(vantle::TextInput*) {}

void VantleEngineManager::selectionDidChange(vantle::TextInput* input) {
    // A host hands a custom keyboard no text input with its notices; the
    // cursor is then where the proxy says, not at the start of the field.
    const TextRange range = input ? rangeFromTextRange(input->selectedRange()) : getSelection();
    apiManager_->selectionDidChange(true, range);
}

void VantleEngineManager::forceMoveCursor() {
    if (!pendingForceCursorMove_) return;
    pendingForceCursorMove_ = false;
    if (vantle::TextDocumentProxy* host = proxy())
        host->adjustTextPositionByCharacterOffset(cursorMoveDelta_);
}

bool VantleEngineManager::_potentialNewFieldDetected() {
    vantle::TextDocumentProxy* host = proxy();
    if (!host || !host->hasText()) return true;
    const std::optional<std::string> before = host->documentContextBeforeInput();
    if (before && !before->empty()) return false;
    const std::optional<std::string> after = host->documentContextAfterInput();
    return !after || after->empty();
}

bool VantleEngineManager::_cursorMovementBeyondKnownContex() {
    // Missing context counts as empty, as the text the engine was given does.
    vantle::TextDocumentProxy* host = proxy();
    std::string joined;
    if (host)
        joined = host->documentContextBeforeInput().value_or("") +
                 host->documentContextAfterInput().value_or("");
    const bool differs = joined != lastDocumentContext_;
    lastDocumentContext_ = std::move(joined);
    return differs;
}

bool VantleEngineManager::_cursorMovementWithinKnownContext() {
    vantle::TextDocumentProxy* host = proxy();
    const std::optional<std::string> after =
        host ? host->documentContextAfterInput() : std::nullopt;
    return utf16Length(after) != utf16Length(textAfterCursorOnWillChange_);
}

// --- The API manager's client ------------------------------------------------------------

void VantleEngineManager::setSelection(TextRange) {}

VNExternalEditorState VantleEngineManager::getKeyboardState() {
    VNExternalEditorState state;
    state.text = NSStringToString(std::string_view(getText()));
    const TextRange selection = getSelection();
    state.selectionStart = selection.location;
    state.selectionEnd = selection.location + selection.length;
    state.composingStart = -1;
    state.composingEnd = -1;
    lastCursonPosition_ = {selection.location, 0};
    return state;
}

bool VantleEngineManager::replaceComposingText(const VNUnicodeString& text) {
    const std::string replacement = StringToNSString(text);
    if (textInput_)
        textInput_->replaceRange(textRangeFromRange(composingRegion_), replacement);
    else
        replaceTextInRange(composingRegion_, replacement);
    return true;
}

void VantleEngineManager::storeComposingRangeStart(int start, int end) {
    composingRegion_ = {start, end - start};
}

void VantleEngineManager::messageReceivedFromAPI(VNMessageType type, const std::string& message) {
    switch (type) {
    case VNMessageType_NO_NEXT_SUGGESTION:
        if (controlDelegate_) controlDelegate_->noNextSuggestion();
        break;
    case VNMessageType_NO_PREVIOUS_SUGGESTION:
        if (controlDelegate_) controlDelegate_->noPreviousSuggestion();
        break;
    case VNMessageType_EVENT:
        eventManager_.handleEvent(message);
        break;
    case VNMessageType_BACKSPACE:
        deleteBackwards();
        break;
    default:
        break;
    }
}

bool VantleEngineManager::inSecureField() const {
    if (fieldTraits_ && fieldTraits_->secureTextEntry) return true;
    vantle::TextDocumentProxy* host = proxy();
    return host && host->isSecureTextEntry();
}

void VantleEngineManager::dictionaryModifiedFromAPIWithEvent(VNDictionaryChangeEvent event,
                                                             const std::string& word) {
    if (inSecureField()) {
        // Nothing typed into a secure field is learnt, and no word list ever
        // sees it: the engine's own learning is taken back at once.
        if (event == VNDictionaryChangeEvent_ADDED_BY_USER ||
            event == VNDictionaryChangeEvent_AUTO_LEARNED)
            apiManager_->removeWordsFromDictionary(vantle::Dictionary{{word, vantle::Value(word)}});
        return;
    }
    apiManager_->doesWordExists(word);
    if (controlDelegate_) controlDelegate_->dictionaryModifiedWithEvent(event, word);
}

void VantleEngineManager::suggestionsFromAPI(const std::vector<std::string>& suggestions,
                                             int selectedIndex, VNSuggestionsType suggestionType) {
    isShowingSuggestion_ = !suggestions.empty();
    if (controlDelegate_)
        controlDelegate_->showSuggestions(suggestions, selectedIndex, suggestionType);
    suggestionSelectedIndex_ = selectedIndex;
}

void VantleEngineManager::selectedSuggestionsChangedFromAPI(int index) {
    if (controlDelegate_) controlDelegate_->selectSuggestionWithIndex(index);
    suggestionSelectedIndex_ = index;
}

void VantleEngineManager::sendSpeakFromAPI(const std::string& text) {
    VantleAudioFeedback::shared()->performAudioFeedbackFromString(text);
    isAlreadySpoken_ = false;
}

void VantleEngineManager::respondToAPIError(int) {}

// --- Text access --------------------------------------------------------------------------

std::string VantleEngineManager::getText() {
    if (textInput_) return textInput_->text();
    if (dataDelegate_) return getTextDocumentProxyText();
    return {};
}

std::string VantleEngineManager::getTextDocumentProxyText() {
    std::string text;
    if (vantle::TextDocumentProxy* host = proxy()) {
        if (std::optional<std::string> before = host->documentContextBeforeInput()) text += *before;
        if (std::optional<std::string> after = host->documentContextAfterInput()) text += *after;
    }
    lastDocumentContext_ = text;
    return text;
}

TextRange VantleEngineManager::getSelection() {
    if (textInput_) return rangeFromTextRange(textInput_->selectedRange());
    return getSelectionTextDocumentProxy();
}

TextRange VantleEngineManager::getSelectionTextDocumentProxy() {
    vantle::TextDocumentProxy* host = proxy();
    return {host ? utf16Length(host->documentContextBeforeInput()) : 0, 0};
}

TextRange VantleEngineManager::_getCursorPosition() {
    lastCursonPosition_ = getSelectionTextDocumentProxy();
    return lastCursonPosition_;
}

TextRange VantleEngineManager::rangeFromTextRange(const std::optional<TextRange>& range) const {
    return range.value_or(TextRange{0, 0});
}

TextRange VantleEngineManager::textRangeFromRange(TextRange range) const {
    // A range the text input cannot hold is cut to its document rather than
    // widened to all of it: nothing outside the region is replaced.
    const int length = textInput_ ? utf16Length(textInput_->text()) : 0;
    const int start = std::clamp(range.location, 0, length);
    return {start, std::clamp(range.length, 0, length - start)};
}

void VantleEngineManager::regionOutOfReach() {
    vantle::log(vantle::LogLevel::Warning, kLogCategory,
                "composing region out of the host's reach; starting a new session");
    getTextDocumentProxyText();
    startTypingSession();
}

void VantleEngineManager::replaceTextInRange(TextRange region, const std::string& text) {
    vantle::TextDocumentProxy* host = proxy();
    if (!host) return;
    const VNUnicodeString replacement = NSStringToString(std::string_view(text));
    const long long regionEnd = static_cast<long long>(region.location) + region.length;
    if (region.location < 0 || region.length < 0) return regionOutOfReach();

    // x > 0: the cursor stands x units after the region's end; x < 0: the
    // region reaches -x units past the cursor.
    const long long x = utf16Length(host->documentContextBeforeInput()) - regionEnd;
    if (x < 0) {
        if (-x > utf16Length(host->documentContextAfterInput())) return regionOutOfReach();
        host->adjustTextPositionByCharacterOffset(static_cast<int>(-x));
        if (!replacement.empty() && replacement[replacement.length() - 1] != u' ') {
            pendingForceCursorMove_ = true;
            cursorMoveDelta_ = static_cast<int>(x);
        }
    }

    const VNUnicodeString before = NSStringToString(host->documentContextBeforeInput());
    const int length = static_cast<int>(before.length());
    const int tailLength = static_cast<int>(std::max(x, 0LL));
    const int start = length - tailLength - region.length;
    // A region that begins before the text the host shows cannot be
    // replaced exactly; deleting a guess would remove the wrong text.
    if (start < 0) return regionOutOfReach();

    int prefix = 0;
    if (length > 0 && x >= 0 && !pendingForceCursorMove_) {
        const VNUnicodeString old = slice(before, start, length); // the region and the tail
        // The common prefix ends inside the region: the tail is always put
        // back whole.
        prefix = std::min(countUntilDifferent(old, replacement), region.length);
    }
    const int deletions = deletionsBetween(before, start + prefix, length);
    for (int i = 0; i < deletions; ++i)
        host->deleteBackward();
    host->insertText(
        StringToNSString(slice(replacement, prefix, static_cast<int>(replacement.length()))));
    if (tailLength >= 1)
        host->insertText(StringToNSString(slice(before, length - tailLength, length)));
    getTextDocumentProxyText();
}

std::string VantleEngineManager::removeOverlap(const std::string& text, int) {
    vantle::TextDocumentProxy* host = proxy();
    const std::string after = host ? host->documentContextAfterInput().value_or("") : "";
    const std::string firstWord = after.substr(0, after.find_first_of(" \t\n\r"));
    const std::size_t at = text.find(firstWord);
    return at == std::string::npos ? std::string() : text.substr(0, at);
}

bool VantleEngineManager::isInMiddleOfFirstWord() {
    vantle::TextDocumentProxy* host = proxy();
    const std::string before = host ? host->documentContextBeforeInput().value_or("") : "";
    return !before.empty() && before.find(' ') == std::string::npos;
}

// --- Mappings and text helpers ----------------------------------------------------------------

VNCapitalizationMode
VantleEngineManager::capitalizationModeForType(vantle::AutocapitalizationType type) {
    switch (static_cast<int>(type)) {
    case 0:
        return VNCapitalizationMode_NONE;
    case 1:
        return VNCapitalizationMode_WORDS;
    case 2:
        return VNCapitalizationMode_SENTENCES;
    case 3:
        return VNCapitalizationMode_ALL_CHARACTERS;
    default:
        return VNCapitalizationMode_SENTENCES;
    }
}

VNFieldAction VantleEngineManager::fieldActionForReturnKeyType(vantle::ReturnKeyType type) {
    static constexpr VNFieldAction table[] = {
        VNFieldAction_DEFAULT_OR_SEND, // default
        VNFieldAction_GO,              // go
        VNFieldAction_GO,              // web search engine
        VNFieldAction_JOIN_OR_ROUTE,   // join
        VNFieldAction_NEXT,            // next
        VNFieldAction_JOIN_OR_ROUTE,   // route
        VNFieldAction_SEARCH,          // search
        VNFieldAction_DEFAULT_OR_SEND, // send
        VNFieldAction_GO,              // the other web search engine
        VNFieldAction_DONE,            // done
        VNFieldAction_DONE,            // emergency call
    };
    const int index = static_cast<int>(type);
    if (index < 0 || index >= static_cast<int>(std::size(table)))
        return VNFieldAction_DEFAULT_OR_SEND;
    return table[index];
}

int VantleEngineManager::countUntilDifferent(const VNUnicodeString& a, const VNUnicodeString& b) {
    const int n = static_cast<int>(std::min(a.length(), b.length()));
    if (n < 1) return n;
    int position = 0;
    while (position < n) {
        const int length = a.lengthOfNextGraphemeAt(position);
        if (length != b.lengthOfNextGraphemeAt(position)) return position;
        for (int i = position; i < position + length; ++i)
            if (a[static_cast<size_t>(i)] != b[static_cast<size_t>(i)]) return position;
        position += length;
    }
    return n;
}

int VantleEngineManager::numberOfGraphemes(const VNUnicodeString& text) {
    return text.gLength();
}
