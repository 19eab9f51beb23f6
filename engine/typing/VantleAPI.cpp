#include "VantleAPI.h"

#include "SystemsIntegrator.h"
#include "VNABTester.h"
#include "VNAsyncDawgManager.h"
#include "VNBuildInfo.h"
#include "VNDataCollector.h"
#include "VNException.h"
#include "VNFile.h"
#include "VNKeyTapRecognizer.h"
#include "VNResourceArchive.h"
#include "VNTapsToWords.h"
#include "VNTypingController.h"
#include "VantleAPIpImpl.h"
#include "VantleListenerInterface.h"
#include "VantleUtilities.h"

namespace {

std::string& writableDataDirectory() {
    static std::string directory;
    return directory;
}

// The point every map leaves out: no key.
bool isNoKey(CGPoint p) {
    return p.x == -99 && p.y == -99;
}

VNKeyTapRecognizer& recognizerOf(VantleAPIpImpl& impl) {
    const std::shared_ptr<VNTapsToWords>& search = impl.getIntegrator().getTapsToWords();
    if (!search || !search->getKeyTapRecognizer())
        VN_THROW(PlainException, "The language pack is not loaded: call loadResources first.");
    return *search->getKeyTapRecognizer();
}

std::shared_ptr<VNKeyboard> keyboardOf(VantleAPIpImpl& impl) {
    std::shared_ptr<VNKeyboard> keyboard = impl.getIntegrator().getKeyboard();
    if (!keyboard) VN_THROW(PlainException, "No keyboard loaded: call setResourceFile first.");
    return keyboard;
}

} // namespace

VantleAPI::VantleAPI(VantleListenerInterface& listener) {
    StaticVariables::listener = &listener;
    impl_ = std::make_unique<VantleAPIpImpl>(listener);
}

VantleAPI::~VantleAPI() {
    VNABTester::clear();
    impl_.reset();
}

// --- Language loading -----------------------------------------------------------

void VantleAPI::setResourceFile(const char* path, VNUnicodeString keyboardName) {
    if (path == nullptr) VN_THROW(InvalidArguments, "No resource file path given.");
    impl_->setResourceVNFile(std::make_shared<VNFile>(VNUnicodeString(path)), keyboardName);
}

void VantleAPI::loadResources() {
    impl_->loadResources();
}

VNUnicodeString VantleAPI::getLanguagePackVersion() const {
    return impl_->getLanguagePackVersion();
}

VNUnicodeString VantleAPI::getVersion() {
    VNUnicodeString version = VNUnicodeString("API ") + "v1.11" + " \n(" +
                              vantleSDKBuildGitShortHash + "-" + vantleSDKBuildUser + " @ " +
                              vantleSDKBuildDate + ")\n" + SystemsIntegrator::getVersion() + "\n";
    return version + impl_->getTypingController().getVersionNumber();
}

// --- Input gestures ---------------------------------------------------------------

void VantleAPI::space(float velocity) {
    impl_->getTypingController().swipeRight("", velocity);
}

void VantleAPI::backspace(float velocity) {
    VNTypingController& controller = impl_->getTypingController();
    if (velocity == 0)
        controller.backAndForthSwipe(velocity);
    else
        controller.swipeLeft(velocity);
}

void VantleAPI::previousSuggestion(float velocity) {
    VNTypingController& controller = impl_->getTypingController();
    if (controller.isVerticalSwipeInverted())
        controller.swipeDown(velocity);
    else
        controller.swipeUp(velocity);
}

void VantleAPI::nextSuggestion(float velocity) {
    VNTypingController& controller = impl_->getTypingController();
    if (controller.isVerticalSwipeInverted())
        controller.swipeUp(velocity);
    else
        controller.swipeDown(velocity);
}

void VantleAPI::enter(float velocity) {
    impl_->getTypingController().enterSwipe(velocity);
}

void VantleAPI::toggleShift() {
    impl_->getTypingController().shiftPressed("API-toggleShift", true);
}

void VantleAPI::sendTap(float x, float y, long long time, int unused, VNUnicodeString text) {
    CGPoint p = impl_->platformToInternal({x, y});
    impl_->getTypingController().sendPoint(static_cast<float>(p.x), static_cast<float>(p.y), time,
                                           unused, std::move(text));
}

void VantleAPI::longPress(VNLongPressType type, float x, float y) {
    impl_->getTypingController().longPress(type, x, y);
}

void VantleAPI::cursorSelectionChanged(int start, int end) {
    impl_->getTypingController().cursorSelectionChanged(start, end);
}

// --- Sessions and modes -------------------------------------------------------------

void VantleAPI::startTypingSession(bool trackCursorUpdates) {
    impl_->getTypingController().startTypingSessionWithExtra(
        trackCursorUpdates, VNFieldAction_SESSION_START, VNKeyboardSize_DEFAULT,
        VNKeyboardLayout_DEFAULT, VNKeyboardAlpha_DEFAULT);
}

void VantleAPI::endTypingSession() {
    impl_->getTypingController().endTypingSession();
}

bool VantleAPI::setActiveKeyboard(VNKeyboardID id, bool b) {
    return impl_->getTypingController().setActiveKeyboard(id, b);
}

VNKeyboardID VantleAPI::getActiveKeyboardID() {
    return impl_->getTypingController().getActiveKeyboardID();
}

void VantleAPI::setCorrectionMode(VNCorrectionMode mode) {
    impl_->getTypingController().setCorrectionMode(mode);
}

void VantleAPI::setCapitalizationMode(VNCapitalizationMode mode) {
    impl_->getTypingController().setCapitalizationMode(mode);
}

VNCapitalizationMode VantleAPI::getCapitalizationMode() {
    return impl_->getTypingController().getCapitalizationMode();
}

void VantleAPI::setVoiceFeedback(bool on) {
    impl_->getTypingController().setVoiceFeedback(on);
}

void VantleAPI::setDeleteMode(VNDeleteMode mode) {
    impl_->getTypingController().setDeleteMode(mode);
}

void VantleAPI::setFieldAction(VNFieldAction action) {
    impl_->getTypingController().setFieldAction(action);
}

VNFieldAction VantleAPI::getFieldAction() {
    return impl_->getTypingController().getCurrentFieldAction();
}

void VantleAPI::setPunctuationSpaceMode(VNPunctuationSpaceMode mode) {
    impl_->getTypingController().setPunctuationSpaceMode(mode);
}

void VantleAPI::setTextFieldType(VNTextFieldType type) {
    impl_->getTypingController().setTextFieldType(type);
}

bool VantleAPI::isShifted() {
    return impl_->getTypingController().isShifted();
}

bool VantleAPI::getRightToLeft() const {
    return impl_->getLanguageData().rightToLeft;
}

void VantleAPI::setIsTracking(bool tracking) {
    impl_->getDataCollector()->setIsTrackingEvents(tracking);
}

// --- Keyboard geometry --------------------------------------------------------------

void VantleAPI::setPlatformKeyboardSize(float width, float height) {
    impl_->setPlatformKeyboardSize(width, height);
}

// A map converts every key's point; the missing host size is reported once
// for the whole map rather than once per key.
std::map<VNUnicodeString, CGPoint> VantleAPI::getKeymapForKeyboard(VNKeyboardID id, bool all) {
    std::map<VNUnicodeString, CGPoint> result;
    bool warn = true;
    for (const auto& [character, point] : keyboardOf(*impl_)->getKeymapForKeyboard(id, all)) {
        if (isNoKey(point)) continue;
        result.emplace(character, impl_->internalToPlatform(point, warn));
        warn = false;
    }
    return result;
}

VNKeyboard::KeyMap VantleAPI::getPointToCharVectorMapForKeyboard(VNKeyboardID id) {
    VNKeyboard::KeyMap result;
    bool warn = true;
    for (const auto& [point, characters] :
         keyboardOf(*impl_)->getPointToCharVectorMapForKeyboard(id)) {
        if (isNoKey(point)) continue;
        result.emplace(impl_->internalToPlatform(point, warn), characters);
        warn = false;
    }
    return result;
}

VNUnicodeString VantleAPI::getNearestChar(CGPoint point, VNKeyboardID id, int unused) {
    (void)unused;
    return keyboardOf(*impl_)->getNearestPrimaryKeyForPoint(impl_->platformToInternal(point), id);
}

// --- Recognition switches and dictionary ----------------------------------------------

bool VantleAPI::knowsWord(VNUnicodeString word) {
    return impl_->getIntegrator().wordExists(word, true);
}

void VantleAPI::setSpaceBreaksEnabled(bool enabled) {
    impl_->getIntegrator().setSpaceBreaksEnabled(enabled);
}

void VantleAPI::setBlindMode(bool blind) {
    impl_->getIntegrator().setBlindMode(blind);
}

void VantleAPI::setUseAppleSymbols(bool useAppleSymbols) {
    impl_->getIntegrator().getUtilities().setUseAppleSymbols(useAppleSymbols);
}

void VantleAPI::setKeyDistanceNE(float along, float across) {
    recognizerOf(*impl_).setKeyDistanceNE(along, across);
}

void VantleAPI::setRotationNE(float mean, float deviation) {
    recognizerOf(*impl_).setRotationNE(mean, deviation);
}

void VantleAPI::setKeyDistance2NE(float mean, float deviation) {
    recognizerOf(*impl_).setKeyDistance2NE(mean, deviation);
}

bool VantleAPI::lockJetContents() {
    const std::shared_ptr<VNResourceArchive>& archive = impl_->getArchive();
    return archive && archive->mlockContents() == 0;
}

bool VantleAPI::unlockJetContents() {
    const std::shared_ptr<VNResourceArchive>& archive = impl_->getArchive();
    return archive && archive->munlockContents() == 0;
}

void VantleAPI::setLogSink(VNLogSink sink) {
    vnSetLogSink(std::move(sink));
}

void VantleAPI::setWritableDataDirectory(const std::string& directory) {
    writableDataDirectory() = directory;
}

const std::string& VantleAPI::getWritableDataDirectory() {
    return writableDataDirectory();
}

void VantleAPI::dontWriteToDisk() {
    VNAsyncDawgManager::shared().dontWriteToDisk();
}

void VantleAPI::addWordsToDictionary(const std::vector<VNUnicodeString>& words) {
    VNAsyncDawgManager::shared().addWords(words);
}

void VantleAPI::removeWordsFromDictionary(const std::vector<VNUnicodeString>& words) {
    VNAsyncDawgManager::shared().removeWords(words);
}
