#include "ExtensionPointKeyboardViewController.h"

#include <CrashReporter.h>
#include <Log.h>
#include <UIScreen.h>
#include <UISegmentedControl.h>
#include <VNUnicodeString.h>
#include <VantleAudioFeedback.h>
#include <VantleBreadcrumb.h>
#include <VantleExtensionSetupStatus.h>
#include <VantleNotifications.h>
#include <VantleSettingsManager.h>

#include <cmath>
#include <mutex>

#ifndef VANTLE_CRASH_REPORTER_KEY
#define VANTLE_CRASH_REPORTER_KEY ""
#endif

namespace vantle {

namespace {

constexpr const char* kLogCategory = "extension";

bool isWellFormedKey(std::string_view key) {
    if (key.size() != 40) return false;
    for (char c : key)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// The text with each word's first letter upper-cased and its others
// lower-cased, under the engine's language.
std::string capitalised(const std::string& text) {
    const VNUnicodeString source(text);
    VNUnicodeString result;
    bool wordStart = true;
    for (int i = 0; i < source.gLength(); ++i) {
        const VNUnicodeString grapheme = source.gCharAt(i);
        const bool space = grapheme.utf8String().find_first_not_of(" \t\n\r") == std::string::npos;
        result += space ? grapheme : wordStart ? grapheme.upperCaseString() : grapheme.lowerCaseString();
        wordStart = space;
    }
    return result.utf8String();
}

} // namespace

const char* crashReporterKey() {
    return VANTLE_CRASH_REPORTER_KEY;
}

// --- Loading -----------------------------------------------------------------------

void ExtensionPointKeyboardViewController::load() {
    std::optional<std::string> key = VantleExtensionSetupStatus::extensionPidAndTimestampKey();
    if (!key) {
        log(LogLevel::Warning, kLogCategory, "the running keyboard process was not found");
        return;
    }
    VantleSettingsManager::sharedSettingsManager().saveSetting(*key, Value(true));
}

ExtensionPointKeyboardViewController::~ExtensionPointKeyboardViewController() {
    addUserWords_.cancel();
    NotificationCenter::defaultCenter().removeObserver(this);
    dropMainController();
    if (engineForCleanup_ && engineForCleanup_->dataDelegate() == this)
        engineForCleanup_->setDataDelegate(nullptr);
}

MyInputView* ExtensionPointKeyboardViewController::myInputView() {
    return dynamic_cast<MyInputView*>(view().get());
}

void ExtensionPointKeyboardViewController::loadView() {
    UIInputViewController::loadView();
    static std::once_flag reporterStarted;
    std::call_once(reporterStarted, [] {
        if (!isWellFormedKey(crashReporterKey()))
            log(LogLevel::Warning, kLogCategory,
                "the crash reporter's key is not 40 lower-case hexadecimal digits");
        CrashReporter::shared()->start();
    });
    VANTLE_KEYBOARD_BREADCRUMB("Loading");

    const double width = UIScreen::mainScreen().bounds().size.width;
    const double height = VantleViewController::getKeyboardHeightForWidth(width);
    auto input = std::make_shared<MyInputView>(CGRectMake(0, 0, width, height),
                                               UIInputViewStyle::Default);
    setView(input);
    input->setBackgroundColor(UIColor::clearColor());

    vantleViewController_ = VantleViewController::initWithClient(this, textDocumentProxy());
    vantleViewController_->view()->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                                       UIViewAutoresizingFlexibleHeight);
    addChildViewController(vantleViewController_);
    vantleEngineManager_ = vantleViewController_->vantleEngineManager();
    engineForCleanup_ = vantleEngineManager_;
    input->addSubview(vantleViewController_->view());
    // A second add of the same child changes nothing.
    addChildViewController(vantleViewController_);
    vantleViewController_->didMoveToParentViewController(this);
    engineLoaded_ = true;
}

void ExtensionPointKeyboardViewController::viewDidLoad() {
    UIInputViewController::viewDidLoad();
    if (VantleExtensionSetupStatus::extensionHasFullAccessFromExtension())
        VantleAudioFeedback::shared()->initSounds();
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    centre.addObserver(this, VANTLE_NOTIFICATION_NEXT_KEYBOARD,
                       [this](const Notification&) { showNextKeyboard(); });
    centre.addObserver(this, VANTLE_SETTINGS_DidChangeNotification,
                       [this](const Notification& n) { settingsChanged(n); });
}

void ExtensionPointKeyboardViewController::settingsChanged(const Notification&) {
    if (MyInputView* input = myInputView())
        input->setDesiredHeight(
            VantleViewController::getKeyboardHeightForWidth(input->frame().size.width));
}

void ExtensionPointKeyboardViewController::viewWillAppear(bool animated) {
    UIInputViewController::viewWillAppear(animated);
    if (MyInputView* input = myInputView()) input->setHasAppeared(true);
    NotificationCenter::defaultCenter().post(VANTLE_IN_EXTENSION, Value(true));
    VantleSettingsManager::sharedSettingsManager().loadSettings();
}

void ExtensionPointKeyboardViewController::viewDidAppear(bool animated) {
    UIInputViewController::viewDidAppear(animated);
    addUserWordsToEngine();
}

void ExtensionPointKeyboardViewController::addUserWordsToEngine() {
    std::weak_ptr<UIViewController> self = weak_from_this();
    addUserWords_.cancel();
    // Posted with a handle so that a controller going away first takes the
    // task with it.
    addUserWords_ = RunLoop::main().postAfter(RunLoop::Duration::zero(), [self] {
        auto keyboard = std::static_pointer_cast<ExtensionPointKeyboardViewController>(self.lock());
        if (!keyboard || !keyboard->vantleEngineManager_) return;
        if (!keyboard->dictionaryManager_) {
            keyboard->dictionaryManager_ = std::make_unique<VNDictionaryManager>();
            keyboard->dictionaryManager_->setApiManager(&keyboard->vantleEngineManager_->apiManager());
            if (keyboard->vantleViewController_)
                keyboard->vantleViewController_->setDictionaryManager(
                    keyboard->dictionaryManager_.get());
        }
        keyboard->dictionaryManager_->loadDictionary();
        keyboard->addLexiconEntriesToEngine();
    });
}

Dictionary ExtensionPointKeyboardViewController::lexiconWords(const UILexicon& lexicon) {
    Dictionary words;
    for (const UILexiconEntry& entry : lexicon.entries()) {
        if (entry.documentText.empty()) continue;
        const std::string text = entry.documentText == entry.userInput
                                     ? capitalised(entry.documentText)
                                     : entry.documentText;
        std::optional<std::string> word = VNDictionaryManager::filterWord(text);
        if (word && !word->empty()) words[*word] = Value(*word);
    }
    return words;
}

void ExtensionPointKeyboardViewController::addLexiconEntriesToEngine() {
    if (!engineLoaded_) return;
    std::weak_ptr<UIViewController> self = weak_from_this();
    requestSupplementaryLexiconWithCompletion([self](const UILexicon& lexicon) {
        auto keyboard = std::static_pointer_cast<ExtensionPointKeyboardViewController>(self.lock());
        if (!keyboard || !keyboard->vantleEngineManager_) return;
        const Dictionary words = lexiconWords(lexicon);
        if (!words.empty()) keyboard->vantleEngineManager_->apiManager().addWordsToDictionary(words);
    });
}

void ExtensionPointKeyboardViewController::dropMainController() {
    if (vantleViewController_) {
        std::shared_ptr<VantleViewController> controller = std::move(vantleViewController_);
        if (controller->isViewLoaded()) controller->view()->removeFromSuperview();
        if (controller->parentViewController()) {
            controller->willMoveToParentViewController(nullptr);
            controller->removeFromParentViewController();
        }
    }
    vantleEngineManager_ = nullptr;
}

void ExtensionPointKeyboardViewController::viewWillDisappear(bool animated) {
    UIInputViewController::viewWillDisappear(animated);
    dropMainController();
}

void ExtensionPointKeyboardViewController::viewWillLayoutSubviews() {
    MyInputView* input = myInputView();
    if (!input) return;
    input->setDesiredHeight(VantleViewController::getKeyboardHeightForWidth(input->frame().size.width));
    // The main controller's view fills the input view: its frame is the
    // input view's bounds, whatever the input view's place on screen.
    if (vantleViewController_) vantleViewController_->view()->setFrame(input->bounds());
}

void ExtensionPointKeyboardViewController::traitCollectionDidChange(const UITraitCollection* previous) {
    UIInputViewController::traitCollectionDidChange(previous);
    if (vantleViewController_) vantleViewController_->respondToTraitChange();
}

void ExtensionPointKeyboardViewController::didReceiveMemoryWarning() {
    UIInputViewController::didReceiveMemoryWarning();
    if (vantleViewController_) vantleViewController_->handleMemoryWarning();
}

void ExtensionPointKeyboardViewController::beginRequestWithExtensionContext(
    NSExtensionContext& context) {
    UIInputViewController::beginRequestWithExtensionContext(context);
    UISegmentedControl::Appearance& appearance =
        UISegmentedControl::appearanceWhenContainedInInstancesOfClass<VantleViewController>();
    appearance.setBackgroundColor(std::nullopt);
    appearance.setTintColor(std::nullopt);
    appearance.setBackgroundImage(nullptr, UIControlStateNormal, UIBarMetrics::Default);
}

bool ExtensionPointKeyboardViewController::isInLandscape() const {
    if (!isViewLoaded()) return false;
    const UIView& shown = *const_cast<ExtensionPointKeyboardViewController*>(this)->view();
    const CGRect screen = UIScreen::mainScreen().bounds();
    const long width = std::lround(shown.frame().size.width);
    return width > std::min(std::lround(screen.size.width), std::lround(screen.size.height));
}

void ExtensionPointKeyboardViewController::showNextKeyboard() {
    advanceToNextInputMode();
}

// --- The host field's notices -------------------------------------------------------------

void ExtensionPointKeyboardViewController::textWillChange(TextInput* textInput) {
    if (vantleEngineManager_) vantleEngineManager_->textWillChange(textInput);
}

void ExtensionPointKeyboardViewController::selectionWillChange(TextInput* textInput) {
    if (vantleEngineManager_) vantleEngineManager_->selectionWillChange(textInput);
}

void ExtensionPointKeyboardViewController::selectionDidChange(TextInput* textInput) {
    if (vantleEngineManager_) vantleEngineManager_->selectionDidChange(textInput);
}

void ExtensionPointKeyboardViewController::textDidChange(TextInput* textInput) {
    TextDocumentProxy* proxy = textDocumentProxy();
    const std::optional<std::string> before =
        proxy ? proxy->documentContextBeforeInput() : std::nullopt;
    if (VantleNotifications::hasNotification(before)) {
        const std::string payload = VantleNotifications::getPayloadFromNotification(before);
        // Any field can hold these characters: only exact payloads act.
        const bool applied = VantleNotifications::applyPayload(payload);
        const bool resizes = payload == VANTLE_KEYBOARD_SIZE_LARGE ||
                             payload == VANTLE_KEYBOARD_SIZE_ORIGINAL ||
                             payload == VANTLE_KEYBOARD_SIZE_SMALL ||
                             payload == VANTLE_PAYLOAD_RESET;
        if (applied && resizes)
            if (MyInputView* input = myInputView()) input->setNeedsUpdateConstraints();
    }
    if (!vantleEngineManager_) return;
    if (vantleEngineManager_->textDidChange(textInput) && vantleViewController_)
        vantleViewController_->configureKeyboardTextInputTrait(proxy);
}

} // namespace vantle
