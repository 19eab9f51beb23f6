// The main controller's construction, layout, height table, settings and
// lifecycle.

#include "VantleViewController.h"

#include "VantleBreadcrumb.h"

#include <CrashReporter.h>
#include <Error.h>
#include <Log.h>
#include <UIAccessibility.h>
#include <UIDevice.h>
#include <UIScreen.h>
#include <UISeconds.h>
#include <VantleAudioFeedback.h>
#include <VantleSettingsManager.h>

#include <execinfo.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace vantle {

namespace {

std::string callStack() {
    void* frames[32];
    const int count = ::backtrace(frames, 32);
    std::ostringstream out;
    out << "(";
    if (char** symbols = ::backtrace_symbols(frames, count)) {
        for (int i = 0; i < count; ++i) out << (i ? ", " : "") << symbols[i];
        std::free(symbols);
    }
    out << ")";
    return out.str();
}

std::string storedSize() {
    std::optional<Value> size =
        VantleSettingsManager::sharedSettingsManager().getSetting(VANTLE_SETTINGS_KEYBOARD_SIZE);
    return size ? size->stringValue() : std::string();
}

} // namespace

// --- The height table ----------------------------------------------------------------

double VantleViewController::getKeyboardHeightForWidth(double width) {
    return getKeyboardHeightForWidth(width, storedSize());
}

double VantleViewController::getKeyboardHeightForWidth(double width, const std::string& size) {
    if (width == 0) {
        VANTLE_KEYBOARD_BREADCRUMB(" width for keyboard is 0: " + callStack());
        std::ostringstream text;
        text << width;
        CrashReporter::shared()->setCustomKey("WidthForKeyboardHeight", text.str());
    }
    const int column = size == VANTLE_KEYBOARD_SIZE_LARGE   ? 0
                       : size == VANTLE_KEYBOARD_SIZE_SMALL ? 1
                                                            : 2;
    struct Row {
        double large, small, original;
    };
    Row row{216, 216, 216};
    switch (UIDevice::currentDevice().userInterfaceIdiom()) {
    case UIUserInterfaceIdiom::Pad:
        row = width > 768 ? Row{440, 264, 352} : Row{330, 198, 264};
        break;
    case UIUserInterfaceIdiom::Phone:
        if (width >= 736)
            row = {185, 140, 162};
        else if (width >= 667)
            row = {180, 140, 162};
        else if (width >= 568)
            row = {216, 140, 162};
        else if (width >= 480)
            row = {196, 140, 162};
        else if (width >= 414)
            row = {286, 200, 226};
        else if (width >= 375)
            row = {260, 180, 216};
        else
            row = {270, 162, 216};
        break;
    default:
        break;
    }
    return column == 0 ? row.large : column == 1 ? row.small : row.original;
}

int VantleViewController::getVNKeyboardSizeFromSettingString(const std::string& setting) {
    if (setting == VANTLE_KEYBOARD_SIZE_SMALL) return VNKeyboardSize_SMALL;
    if (setting == VANTLE_KEYBOARD_SIZE_LARGE) return VNKeyboardSize_LARGE;
    if (setting == VANTLE_KEYBOARD_SIZE_ORIGINAL) return VNKeyboardSize_ORIGINAL;
    throw NamedException("InvalidKeyboardHeightString", "<" + setting + ">");
}

CGRect VantleViewController::obtainKeyboardFrame() {
    try {
        keyboardSizeVN_ = getVNKeyboardSizeFromSettingString(storedSize());
    } catch (const NamedException&) {
        // A size this keyboard does not know (a later version's, a broken
        // store) would stop every start; it counts as the original size,
        // as the height table counts it.
        keyboardSizeVN_ = VNKeyboardSize_ORIGINAL;
    }
    const double width = UIScreen::mainScreen().bounds().size.width;
    return CGRectMake(0, 0, width, getKeyboardHeightForWidth(width));
}

// --- Construction -------------------------------------------------------------------------

VantleViewController::VantleViewController(VantleKeyboardExtensionInputVCDelegate* client,
                                           TextDocumentProxy* proxy)
    : client_(client), proxy_(proxy) {}

std::shared_ptr<VantleViewController>
VantleViewController::initWithClient(VantleKeyboardExtensionInputVCDelegate* client,
                                     TextDocumentProxy* proxy) {
    std::shared_ptr<VantleViewController> controller(new VantleViewController(client, proxy));
    controller->construct();
    return controller;
}

void VantleViewController::construct() {
    extensionHeight_ = 0;
    NotificationCenter& centre = NotificationCenter::defaultCenter();
    centre.addObserver(this, VANTLE_IN_EXTENSION,
                       [this](const Notification& n) { inExtension(n); });
    vantleEngineManager_ =
        &VantleEngineManager::sharedVantleEngineManagerWithControlDelegate(this, client_);
    keyboardLayoutState_ = VantleKeyboardLayoutState_UNKNOWN;
    keyboardID_ = keyboardIDForField(proxy_);
    eventManager_ = &vantleEngineManager_->eventManager();
    myThemeManager_ = std::make_unique<VantleThemeManager>(
        VantleSettingsManager::sharedSettingsManager().currentTheme());
    keyboardFrame_ = obtainKeyboardFrame();
    drawAllViewsInFrame(keyboardFrame_);
    enableGestures();
    centre.addObserver(this, VANTLE_SETTINGS_DidChangeNotification,
                       [this](const Notification& n) { _settingsChanged(n); });
    centre.addObserver(this, VANTLE_NOTIFICATION_PLAY_SOUND,
                       [this](const Notification& n) { playSound(n); });
    centre.addObserver(this, UIAccessibilityVoiceOverStatusDidChangeNotification,
                       [this](const Notification&) { voiceOverStatusChanged(); });
}

VantleViewController::~VantleViewController() {
    detachFromServices();
    // Dropped before the engine manager heard of a newer controller, this
    // one would still be its control delegate and later be torn down.
    if (vantleEngineManager_ && vantleEngineManager_->controlDelegate() == this)
        vantleEngineManager_->setControlDelegate(nullptr);
}

void VantleViewController::detachFromServices() {
    NotificationCenter::defaultCenter().removeObserver(this);
    spacebarHint_.cancel();
    statusRemoval_.cancel();
    if (recognizer_) {
        // Removing resets it: a touch that is still down reaches it no more.
        if (UIView* view = recognizer_->view()) view->removeGestureRecognizer(recognizer_.get());
        recognizer_.reset();
    }
    if (VantleKeyPadView* pad = keyPadView()) {
        pad->cancelPendingTasks();
        pad->setDelegate(nullptr);
    }
    if (suggestionVC_) suggestionVC_->setDelegate(nullptr);
    if (controlPadVC_) controlPadVC_->setDelegate(nullptr);
}

std::shared_ptr<VantleTheme> VantleViewController::currentTheme() const {
    return myThemeManager_ ? myThemeManager_->currentTheme() : drawnTheme_;
}

bool VantleViewController::storedBool(const char* key) const {
    return VantleSettingsManager::sharedSettingsManager().boolSetting(key);
}

void VantleViewController::drawAllViewsInFrame(CGRect r) {
    const bool row = storedBool(VANTLE_SETTINGS_SPACEBAR_ROW);
    const double height = extensionHeight_ + r.size.height;
    const CGRect frame = CGRectMake(r.origin.x, r.origin.y, r.size.width, height);
    drawnTheme_ = currentTheme();
    setView(std::make_shared<UIView>(frame));

    auto base = std::make_shared<VantleBaseView>(frame, drawnTheme_->backgroundColorArray());
    keyboardBaseView_ = base;
    view()->addSubview(base);
    isAllowingKeyTaps_ = true;

    controlPadHeight_ = height * kControlPadShare;
    keyPadFrame_ = CGRectMake(r.origin.x, r.origin.y, r.size.width,
                              row ? height - controlPadHeight_ : height);
    const ReturnKeyType returnKey = proxy_ ? proxy_->returnKeyType() : ReturnKeyType::Default;
    controlPadVC_ = VantleControlPadVC::initWithFrame(
        CGRectMake(r.origin.x, r.origin.y + height - controlPadHeight_, r.size.width,
                   controlPadHeight_),
        this, keyboardID_, drawnTheme_, returnKey);
    base->addSubview(controlPadVC_->view());
    loadKeypadView();
    updateKeyboardInvisible(storedBool(VANTLE_SETTINGS_INVISIBLE), row);
}

void VantleViewController::loadKeypadView() {
    if (VantleKeyPadView* pad = keyPadView()) {
        pad->switchToKeypadForKeyboard(keyboardID_);
        const bool letters = keyboardID_ == kVNKeyboardIDLetters ||
                             keyboardID_ == kVNKeyboardIDQWERTY || keyboardID_ == kVNKeyboardIDEmail;
        if (suggestionVC_) suggestionVC_->displaySuggestionView(letters);
        return;
    }
    VantleBaseView* base = keyboardBaseView();
    if (!base) return;
    const std::shared_ptr<VantleTheme> theme = currentTheme();
    auto pad = std::make_shared<VantleKeyPadView>(keyPadFrame_, theme, this, keyboardID_);
    keyPadView_ = pad;
    base->addSubview(pad);
    suggestionVC_ = VNSuggestionViewController::initWithTheme(
        theme, keyboardSizeVN_, CGRectMake(0, 0, keyPadFrame_.size.width,
                                                 keyPadFrame_.size.height),
        this);
    pad->addSubview(suggestionVC_->view());
}

void VantleViewController::viewWillLayoutSubviews() {
    // The view's own coordinates: the base view and the keyboard's parts
    // are laid out inside it, wherever the view itself stands.
    keyboardFrame_ = view()->bounds();
    if (VantleBaseView* base = keyboardBaseView()) base->setFrame(keyboardFrame_);
    _resizeKeyboardSubviews(keyboardFrame_);
}

void VantleViewController::_resizeKeyboardSubviews(CGRect r) {
    double c = r.size.height * kControlPadShare;
    if (controlPadVC_ && controlPadVC_->view()->superview()) {
        const CGRect padFrame = CGRectMake(r.origin.x, r.size.height - c, r.size.width, c);
        controlPadVC_->view()->setFrame(padFrame);
        controlPadVC_->positionButtonsForControlPadFrame(padFrame);
    } else {
        c = 0;
    }
    controlPadHeight_ = c;
    keyPadFrame_ = CGRectMake(r.origin.x, r.origin.y + extensionHeight_, r.size.width,
                              r.size.height - extensionHeight_ - c);
    if (VantleKeyPadView* pad = keyPadView()) pad->setFrame(keyPadFrame_);
    if (suggestionVC_)
        suggestionVC_->respondToSizeChange(keyboardSizeVN_,
                                           CGRectMake(0, 0, keyPadFrame_.size.width,
                                                      keyPadFrame_.size.height));
}

void VantleViewController::respondToSizeChange(CGSize size) {
    CGRect frame = obtainKeyboardFrame();
    if (size.width != 0) frame.size.width = size.width;
    view()->setFrame(frame);
}

void VantleViewController::respondToTraitChange() {
    // A new orientation or host size: the frame follows the table again.
    respondToSizeChange(CGSizeMake(0, 0));
}

void VantleViewController::handleMemoryWarning() {
    if (vantleEngineManager_) vantleEngineManager_->apiManager().handleMemoryWarning();
}

UIInterfaceOrientationMask VantleViewController::supportedInterfaceOrientations() const {
    return UIInterfaceOrientationMaskAll;
}

// --- Layout states ------------------------------------------------------------------------

void VantleViewController::updateKeyboardInvisible(bool invisible, bool spacebarRowVisible) {
    if (invisible)
        setKeyboardLayoutState(VantleKeyboardLayoutState_INVISIBLE);
    else if (spacebarRowVisible)
        showKeyboardWithSpacebar();
    else
        showKeyboardMinimal();
}

void VantleViewController::showKeyboardWithSpacebar() {
    setKeyboardLayoutState(VantleKeyboardLayoutState_SPACEBAR_ROW);
}

void VantleViewController::showKeyboardMinimal() {
    setKeyboardLayoutState(VantleKeyboardLayoutState_MINIMAL);
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    const std::int64_t shown = settings.integerSetting(VANTLE_TUTORIAL_HINT_SPACEBAR_ON);
    if (shown > kHintShows) return;
    std::weak_ptr<VantleKeyPadView> pad = keyPadView_;
    spacebarHint_.cancel();
    spacebarHint_ =
        RunLoop::main().postAfter(durationFromSeconds(kSpacebarHintDelay), [pad] {
            if (auto shownOn = pad.lock()) shownOn->displayMsgView(kSpacebarOnHint);
        });
    settings.saveSetting(VANTLE_TUTORIAL_HINT_SPACEBAR_ON, Value(shown + 1));
}

void VantleViewController::setKeyboardLayoutState(VantleKeyboardLayoutState state) {
    if (state == keyboardLayoutState_) return;
    keyboardLayoutState_ = state;
    if (state == VantleKeyboardLayoutState_INVISIBLE) return;
    if (state == VantleKeyboardLayoutState_MINIMAL) {
        if (controlPadVC_) controlPadVC_->view()->removeFromSuperview();
    } else if (keyboardID_ != kVNKeyboardIDEmojis) {
        if (controlPadVC_) {
            if (VantleBaseView* base = keyboardBaseView()) base->addSubview(controlPadVC_->view());
            controlPadVC_->resetButtonStates();
        }
    }
    if (VantleBaseView* base = keyboardBaseView()) _resizeKeyboardSubviews(base->frame());
}

// --- Settings and notices -----------------------------------------------------------------

void VantleViewController::_settingsChanged(const Notification& notification) {
    const Dictionary* changed = notification.object.dictionary();
    if (!changed) return;
    auto has = [&](const char* key) { return changed->find(key) != changed->end(); };
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    if (has(VANTLE_SETTINGS_THEME) && myThemeManager_)
        myThemeManager_->themeDidChangeWithThemeString(
            settings.currentTheme().value_or(VANTLE_DEFAULT_THEME));
    if (has(VANTLE_SETTINGS_LANGUAGE_PACK_KEY) && vantleEngineManager_) {
        std::optional<Value> code = settings.getSetting(VANTLE_SETTINGS_LANGUAGE_PACK_KEY);
        if (code && code->stringValue() != vantleEngineManager_->currentLanguage())
            _setLanguagePack(code->stringValue());
    }
    if (has(VANTLE_SETTINGS_INVISIBLE) || has(VANTLE_SETTINGS_SPACEBAR_ROW)) {
        // A change of one of the two keeps the other as stored: an absent
        // key is not a NO, or hiding one row would hide another.
        auto value = [&](const char* key) {
            auto it = changed->find(key);
            return it != changed->end() ? it->second.boolValue() : storedBool(key);
        };
        updateKeyboardInvisible(value(VANTLE_SETTINGS_INVISIBLE),
                                value(VANTLE_SETTINGS_SPACEBAR_ROW));
    }
    if (has(VANTLE_SETTINGS_KEYBOARD_SIZE)) respondToSizeChange(CGSizeMake(0, 0));
}

void VantleViewController::inExtension(const Notification& notification) {
    if (!notification.object.boolValue()) return;
    if (eventManager_) eventManager_->triggerLastUsedEvent();
    VantleSettingsManager& settings = VantleSettingsManager::sharedSettingsManager();
    const std::int64_t shown = settings.integerSetting(VANTLE_TUTORIAL_HINT_NEXTKEYBOARD_COUNT);
    if (shown > kHintShows) return;
    if (VantleKeyPadView* pad = keyPadView()) pad->displayMsgView(kNextKeyboardHint);
    settings.saveSetting(VANTLE_TUTORIAL_HINT_NEXTKEYBOARD_COUNT, Value(shown + 1));
}

void VantleViewController::playSound(const Notification& notification) {
    // The sound is named by the user info itself, or by a key of it.
    auto names = [&](const char* sound) {
        if (const std::string* text = notification.userInfo.string()) return *text == sound;
        const Value* flag = notification.userInfo.find(sound);
        return flag && flag->boolValue();
    };
    if (names(VANTLE_PLAY_SWIPE_SOUND)) VantleAudioFeedback::shared()->playFlickSound();
    if (names(VANTLE_PLAY_TOCK_SOUND)) VantleAudioFeedback::shared()->playTockSound();
}

void VantleViewController::viewDidAppear(bool animated) {
    UIViewController::viewDidAppear(animated);
    NotificationCenter::defaultCenter().post(UIAccessibilityVoiceOverStatusDidChangeNotification);
    showLanguage();
}

void VantleViewController::teardown() {
    // Leaving the parent may drop the last other owner.
    std::shared_ptr<UIViewController> self = shared_from_this();
    VANTLE_KEYBOARD_BREADCRUMB(tornDown_ ? "again" : "first");
    detachFromServices();
    if (tornDown_) return;
    tornDown_ = true;
    controlPadVC_.reset();
    statusView_.reset();
    suggestionVC_.reset();
    eventManager_ = nullptr;
    myThemeManager_.reset();
    if (isViewLoaded()) view()->removeFromSuperview();
    if (parentViewController()) {
        willMoveToParentViewController(nullptr);
        removeFromParentViewController();
    }
}

} // namespace vantle
