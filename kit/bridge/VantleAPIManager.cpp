#include "VantleAPIManager.h"

#include "VantleListenerImplC.h"
#include "VantleStringConversions.h"

#include <NotificationCenter.h>
#include <VantleAPI.h>

#include <exception>
#include <iostream>
#include <vector>

namespace {

// Diagnostic lines go to standard output; they carry the engine's own
// description, never typed text.
void diagnose(const char* operation, const std::exception& error) {
    std::cout << "VantleAPIManager " << operation << " failed: " << error.what() << std::endl;
}

std::vector<VNUnicodeString> wordsOf(const vantle::Dictionary& words) {
    std::vector<VNUnicodeString> out;
    out.reserve(words.size());
    for (const auto& entry : words)
        out.push_back(NSStringToString(std::string_view(entry.first)));
    return out;
}

VantleAPIManager& managerOf(void* instance) {
    return *static_cast<VantleAPIManager*>(instance);
}

} // namespace

VantleAPIManager::VantleAPIManager(VantleAPIManagerDelegate* client) : fsClient_(client) {
    _initEngine();
    resourceLoaded_ = false;
    hasWritableDirForEngine_ = false;
}

VantleAPIManager::~VantleAPIManager() {
    _deallocEngine();
    vantle::NotificationCenter::defaultCenter().removeObserver(this);
}

void VantleAPIManager::_initEngine() {
    apiListener_ = std::make_unique<VantleListenerImplC>();
    // Linked at once: the engine may call back from its first operation on,
    // and a callback without its manager would stop the process.
    apiListener_->setObjInstance(this);
    api_ = std::make_unique<VantleAPI>(*apiListener_);
    api_->setUseAppleSymbols(true);
    resourceLoaded_ = false;
    loadedLanguage_.clear();
}

void VantleAPIManager::_deallocEngine() {
    api_.reset();
    apiListener_.reset();
    resourceLoaded_ = false;
    loadedLanguage_.clear();
}

void VantleAPIManager::_reloadResources(const std::filesystem::path& path) {
    _deallocEngine();
    _initEngine();
    _loadAPIResourceFile(path);
}

void VantleAPIManager::applyFixedEngineSettings(VantleAPI& api) {
    api.setCorrectionMode(VNCorrectionMode_NORMAL);
    api.setPunctuationSpaceMode(VNPunctuationSpaceMode_SETTINGS);
    api.setSpaceBreaksEnabled(true);
    api.setDeleteMode(VNDeleteMode_FAST);
    api.setKeyDistanceNE(18.0f, 10.4608f);
    api.setKeyDistance2NE(2.84181f, 17.879f);
    api.setRotationNE(0.0f, 0.0139626f); // 0.8 degree
}

void VantleAPIManager::_loadAPIResourceFile(const std::filesystem::path& path) {
    api_->setResourceFile(path.c_str(), VNUnicodeString(""));
    api_->loadResources();
    applyFixedEngineSettings(*api_);
}

bool VantleAPIManager::loadAPIForLanguage(const std::string& language,
                                          const std::filesystem::path& resourceFile,
                                          vantle::Error* error) {
    if (resourceLoaded_ && language == loadedLanguage_) return true;
    try {
        _reloadResources(resourceFile);
        loadedLanguage_ = language;
        resourceLoaded_ = true;
        return true;
    } catch (const std::exception& failure) {
        resourceLoaded_ = false;
        diagnose("loadAPIForLanguage", failure);
        if (error)
            *error = vantle::Error{VANTLE_ENGINE_ERROR_DOMAIN, VantleEngineErrorCode_RESOURCE_LOAD,
                                   VANTLE_ENGINE_RESOURCE_LOAD_ERROR, failure.what()};
        return resourceLoaded_;
    }
}

bool VantleAPIManager::setWritableDirectoryForEngine(const std::filesystem::path& directory) {
    if (!resourceLoaded_) {
        hasWritableDirForEngine_ = false;
        return false;
    }
    VantleAPI::setWritableDataDirectory(directory.string());
    hasWritableDirForEngine_ = true;
    return true;
}

// --- Settings and modes ------------------------------------------------------

void VantleAPIManager::setVantleUserAutoCorrection(bool on) {
    api_->setTextFieldType(on ? VNTextFieldType_TEXT : VNTextFieldType_AUTOCORRECTION_OFF_BY_USER);
}

void VantleAPIManager::setVantleUserAutoCapitalization(bool on) {
    api_->setCapitalizationMode(on ? VNCapitalizationMode_SENTENCES : VNCapitalizationMode_NONE);
}

void VantleAPIManager::setVantleVoiceFeedback(bool on) {
    api_->setVoiceFeedback(on);
}

void VantleAPIManager::voiceOverStatusChanged(bool running) {
    // Words read out one by one must not run into each other.
    if (running) api_->setSpaceBreaksEnabled(false);
    api_->setVoiceFeedback(running);
}

void VantleAPIManager::setActiveKeyboard(VNKeyboardID keyboardID) {
    if (resourceLoaded_) api_->setActiveKeyboard(keyboardID, false);
}

void VantleAPIManager::setPlatformKeyboardSize(CGSize size) {
    if (resourceLoaded_)
        api_->setPlatformKeyboardSize(static_cast<float>(size.width),
                                      static_cast<float>(size.height));
}

void VantleAPIManager::setCapitalizationMode(VNCapitalizationMode mode) {
    api_->setCapitalizationMode(mode);
}
void VantleAPIManager::setFieldAction(VNFieldAction action) {
    api_->setFieldAction(action);
}
void VantleAPIManager::setTextFieldType(VNTextFieldType type) {
    api_->setTextFieldType(type);
}
void VantleAPIManager::setCorrectionMode(VNCorrectionMode mode) {
    api_->setCorrectionMode(mode);
}
void VantleAPIManager::setDeleteMode(VNDeleteMode mode) {
    api_->setDeleteMode(mode);
}
void VantleAPIManager::setPunctuationSpaceMode(VNPunctuationSpaceMode mode) {
    api_->setPunctuationSpaceMode(mode);
}
void VantleAPIManager::setSpaceBreaksEnabled(bool enabled) {
    api_->setSpaceBreaksEnabled(enabled);
}
void VantleAPIManager::setBlindMode(bool blind) {
    api_->setBlindMode(blind);
}

// --- Input ---------------------------------------------------------------------
// Every input wrapper does nothing while no pack is loaded: an engine
// without its pack has no keyboard to put a tap on.

void VantleAPIManager::shiftWasDoubleTapped() {
    if (resourceLoaded_) api_->setCapitalizationMode(VNCapitalizationMode_ALL_CHARACTERS);
}

void VantleAPIManager::tellClient(int errorCode) {
    if (fsClient_) fsClient_->respondToAPIError(errorCode);
}

void VantleAPIManager::shiftWasTapped() {
    if (!resourceLoaded_) return;
    try {
        api_->toggleShift();
    } catch (const std::exception& failure) {
        diagnose("shiftWasTapped", failure);
        tellClient(VantleAPIErrorCode_SHIFT_OR_SESSION_END);
    }
}

void VantleAPIManager::longPress(VNLongPressType type) {
    if (!resourceLoaded_) return;
    try {
        api_->longPress(type, -1.0f, -1.0f);
    } catch (const std::exception& failure) {
        diagnose("longPress", failure);
        tellClient(VantleAPIErrorCode_LONG_PRESS);
    }
}

void VantleAPIManager::sendTapPoint(CGPoint point) {
    sendTapPoint(point, std::string());
}

void VantleAPIManager::sendTapPoint(CGPoint point, const std::string& text) {
    if (!resourceLoaded_) return;
    api_->sendTap(static_cast<float>(point.x), static_cast<float>(point.y), 0, 0,
                  NSStringToString(std::string_view(text)));
}

void VantleAPIManager::sendTapEmoji(const std::string& text) {
    sendTapPoint(CGPoint{0, 0}, text);
}

void VantleAPIManager::space(float velocity) {
    if (resourceLoaded_) api_->space(velocity);
}

void VantleAPIManager::backspace(float velocity) {
    if (resourceLoaded_) api_->backspace(velocity);
}

void VantleAPIManager::enter(float velocity) {
    if (resourceLoaded_) api_->enter(velocity);
}

void VantleAPIManager::enter() {
    enter(0.0f);
}

void VantleAPIManager::previousSuggestion() {
    if (resourceLoaded_) api_->previousSuggestion(0.0f);
}

void VantleAPIManager::nextSuggestion() {
    if (resourceLoaded_) api_->nextSuggestion(0.0f);
}

void VantleAPIManager::selectionDidChange(bool force, vantle::TextRange range) {
    if (!performingBatchEdit_ || force)
        _cursorSelectionFrom(range.location, range.location + range.length);
    else
        pendingSessionRestart_ = true;
}

void VantleAPIManager::_cursorSelectionFrom(int from, int to) {
    if (resourceLoaded_) api_->cursorSelectionChanged(from, to);
}

// --- Dictionary ---------------------------------------------------------------

bool VantleAPIManager::doesWordExists(const std::string& word) {
    return api_->knowsWord(NSStringToString(std::string_view(word)));
}

void VantleAPIManager::addWordsToDictionary(const vantle::Dictionary& words) {
    if (!hasWritableDirForEngine_) VantleAPI::dontWriteToDisk();
    VantleAPI::addWordsToDictionary(wordsOf(words));
}

void VantleAPIManager::removeWordsFromDictionary(const vantle::Dictionary& words) {
    if (!hasWritableDirForEngine_) VantleAPI::dontWriteToDisk();
    VantleAPI::removeWordsFromDictionary(wordsOf(words));
}

// --- Sessions -------------------------------------------------------------------

void VantleAPIManager::startTypingSession(bool flag) {
    if (resourceLoaded_) {
        _startTypingSession(flag);
        return;
    }
    std::cout << "\nVantle resource file must be loaded first" << std::endl;
    tellClient(VantleAPIErrorCode_NOT_LOADED);
}

void VantleAPIManager::_startTypingSession(bool flag) {
    if (performingBatchEdit_) {
        pendingSessionRestart_ = true;
        return;
    }
    endTypingSession();
    performingBatchEdit_ = false;
    pendingSessionRestart_ = false;
    api_->startTypingSession(flag);
    lockJetContents();
}

void VantleAPIManager::endTypingSession() {
    try {
        api_->endTypingSession();
        unlockJetContents();
    } catch (const std::exception& failure) {
        diagnose("endTypingSession", failure);
        tellClient(VantleAPIErrorCode_SHIFT_OR_SESSION_END);
    }
}

bool VantleAPIManager::lockJetContents() {
    return api_->lockJetContents();
}

bool VantleAPIManager::unlockJetContents() {
    return api_->unlockJetContents();
}

void VantleAPIManager::handleMemoryWarning() {
    std::cout << "VantleAPIManager handleMemoryWarning" << std::endl;
    unlockJetContents();
}

void VantleAPIManager::_onBeginBatchEdit() {
    performingBatchEdit_ = true;
}

void VantleAPIManager::_onEndBatchEdit() {
    performingBatchEdit_ = false;
    if (pendingSessionRestart_) {
        pendingSessionRestart_ = false;
        startTypingSession(true);
    }
}

// --- Queries ----------------------------------------------------------------------

std::string VantleAPIManager::getVersion() {
    return StringToNSString(api_->getVersion());
}

VNUnicodeString VantleAPIManager::getNearestCharForPoint(CGPoint point, VNKeyboardID keyboardID) {
    if (!resourceLoaded_) return {};
    return api_->getNearestChar(point, keyboardID, 0);
}

VNKeyboard::KeyMap VantleAPIManager::getPointToCharVectorMapForKeyboard(VNKeyboardID keyboardID) {
    if (!resourceLoaded_) return {};
    return api_->getPointToCharVectorMapForKeyboard(keyboardID);
}

std::map<VNUnicodeString, CGPoint> VantleAPIManager::getKeymapForKeyboard(VNKeyboardID keyboardID,
                                                                          bool withAccents) {
    if (!resourceLoaded_) return {};
    return api_->getKeymapForKeyboard(keyboardID, withAccents);
}

VNCapitalizationMode VantleAPIManager::getCapitalizationMode() {
    return api_->getCapitalizationMode();
}
VNKeyboardID VantleAPIManager::getActiveKeyboardID() {
    return api_->getActiveKeyboardID();
}
bool VantleAPIManager::isShifted() {
    return api_->isShifted();
}
VNFieldAction VantleAPIManager::getFieldAction() {
    return api_->getFieldAction();
}
bool VantleAPIManager::getRightToLeft() {
    return api_->getRightToLeft();
}

void VantleAPIManager::_sendToClientReplaceComposingText(const VNUnicodeString& text) {
    if (fsClient_) fsClient_->replaceComposingText(text);
}

// --- The listener's callback functions -------------------------------------------

void sendComposingTextToClient(void* instance, const VNUnicodeString& text) {
    managerOf(instance)._sendToClientReplaceComposingText(text);
}

void sendComposingRegionToClient(void* instance, int start, int end) {
    if (VantleAPIManagerDelegate* client = managerOf(instance).client())
        client->storeComposingRangeStart(start, end);
}

void sendChangeSelectionToClient(void* instance, int start, int end) {
    if (VantleAPIManagerDelegate* client = managerOf(instance).client())
        client->setSelection({start, end - start});
}

VNExternalEditorState getStateFromClient(void* instance) {
    if (VantleAPIManagerDelegate* client = managerOf(instance).client())
        return client->getKeyboardState();
    VNExternalEditorState none;
    none.composingStart = 0;
    none.composingEnd = 0;
    return none;
}

void sendSpeakToClient(void* instance, const VNUnicodeString& text) {
    if (VantleAPIManagerDelegate* client = managerOf(instance).client())
        client->sendSpeakFromAPI(StringToNSString(text));
}

void sendBeginBatchEditToClient(void* instance) {
    managerOf(instance)._onBeginBatchEdit();
}

void sendEndBatchEditToClient(void* instance) {
    managerOf(instance)._onEndBatchEdit();
}

void sendCaseChangeToClient(void* instance, bool upperCase) {
    const bool capsLock =
        managerOf(instance).getCapitalizationMode() == VNCapitalizationMode_ALL_CHARACTERS;
    vantle::NotificationCenter::defaultCenter().post(
        VANTLE_CASE_CHANGE_NOTIFICATION, vantle::Value(),
        vantle::Value(vantle::Dictionary{{"isUppercase", upperCase}, {"isCapsLock", capsLock}}));
}

void sendCapsChangeToClient(void* instance, VNCapitalizationMode mode) {
    const bool upperCase = managerOf(instance).isShifted();
    vantle::NotificationCenter::defaultCenter().post(
        VANTLE_CASE_CHANGE_NOTIFICATION, vantle::Value(),
        vantle::Value(
            vantle::Dictionary{{"isUppercase", upperCase},
                               {"isCapsLock", mode == VNCapitalizationMode_ALL_CHARACTERS}}));
}

void sendMessageReceivedToClient(void* instance, VNMessageType type, const VNUnicodeString& text) {
    if (VantleAPIManagerDelegate* client = managerOf(instance).client())
        client->messageReceivedFromAPI(type, StringToNSString(text));
}

void sendOnDictionaryModifiedToClient(void* instance, VNDictionaryChangeEvent event,
                                      const VNUnicodeString& word) {
    if (VantleAPIManagerDelegate* client = managerOf(instance).client())
        client->dictionaryModifiedFromAPIWithEvent(event, StringToNSString(word));
}

void sendSuggestionsToClient(void* instance, const std::vector<VNUnicodeString>& words,
                             int selectedIndex, VNSuggestionsType type) {
    if (VantleAPIManagerDelegate* client = managerOf(instance).client())
        client->suggestionsFromAPI(arrayWithVectorOfVNString(words), selectedIndex, type);
}

void sendSelectedSuggestionsChangedToClient(void* instance, int index) {
    if (VantleAPIManagerDelegate* client = managerOf(instance).client())
        client->selectedSuggestionsChangedFromAPI(index);
}
