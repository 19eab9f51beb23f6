#include "VantleControlPadVC.h"

#include <CAAnimation.h>
#include <VantleAPIManager.h>

namespace vantle {

namespace {

// Shares of the row's width, left to right; what the margins leave is
// split in these proportions.
constexpr std::array<double, VantleControlPadVC::kKeyCount> kShares = {0.14, 0.13, 0.43, 0.13,
                                                                       0.17};
// Titles are drawn at this share of the key font.
constexpr double kTitleScale = 0.7;

constexpr const char* kShiftTitle = "\u21E7";     // an upward white arrow
constexpr const char* kBackspaceTitle = "\u232B"; // erase to the left
constexpr const char* kGlobeTitle = "\u2295";     // a circled plus: another keyboard

bool isLetterPage(int keyboardID) {
    return keyboardID == 0 || keyboardID == 1 || keyboardID == 4;
}

} // namespace

VantleControlPadVC::VantleControlPadVC(VantleControlPadVCDelegate* delegate, int keyboardID,
                                       std::shared_ptr<VantleTheme> theme, ReturnKeyType returnKey)
    : delegate_(delegate), keyboardID_(keyboardID), theme_(std::move(theme)), returnKey_(returnKey) {}

VantleControlPadVC::~VantleControlPadVC() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<VantleControlPadVC>
VantleControlPadVC::initWithFrame(CGRect frame, VantleControlPadVCDelegate* delegate, int keyboardID,
                                  std::shared_ptr<VantleTheme> theme, ReturnKeyType returnKey) {
    std::shared_ptr<VantleControlPadVC> pad(
        new VantleControlPadVC(delegate, keyboardID, std::move(theme), returnKey));
    pad->build(frame);
    return pad;
}

void VantleControlPadVC::build(CGRect frame) {
    auto view = std::make_shared<UIView>(frame);
    view->setBackgroundColor(UIColor::clearColor());
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        auto button = std::make_shared<UIButton>(CGRectMake(0, 0, 0, 0), UIButtonType::Custom);
        button->layer().setCornerRadius(kKeyCornerRadius);
        button->layer().setShadowOpacity(1);
        button->layer().setShadowOffset(CGSizeMake(0, 1));
        button->layer().setShadowRadius(0);
        // The main controller's touch classifier sees every touch first and
        // tells the pad; the keys themselves take none.
        button->setUserInteractionEnabled(false);
        view->addSubview(button);
        buttons_[i] = button;
    }
    setView(view);
    applyTheme();
    applyFonts();
    positionButtonsForControlPadFrame(frame);

    NotificationCenter& centre = NotificationCenter::defaultCenter();
    centre.addObserver(this, VantleThemeDidChangeNotification, [this](const Notification& n) {
        theme_ = VantleTheme::sharedThemeWithString(n.object.stringValue());
        applyTheme();
    });
    centre.addObserver(this, VANTLE_CASE_CHANGE_NOTIFICATION,
                       [this](const Notification& n) { caseDidChange(n); });
}

UIButton& VantleControlPadVC::button(VantleControlPadKey key) const {
    return *buttons_[static_cast<std::size_t>(key)];
}

bool VantleControlPadVC::onLetters() const {
    return isLetterPage(keyboardID_);
}

bool VantleControlPadVC::onNumberPad() const {
    return keyboardID_ == 6 || keyboardID_ == 7;
}

void VantleControlPadVC::applyTheme() {
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        UIButton& b = *buttons_[i];
        const bool space = i == static_cast<std::size_t>(VantleControlPadKey::Space);
        b.setBackgroundColor(space ? theme_->spacebarColour() : theme_->buttonColour());
        b.layer().setShadowColor(theme_->buttonShadowColour());
        b.setTitleColor(theme_->fontColour(), UIControlStateNormal);
        b.setTitleColor(theme_->fontColour().colorWithAlphaComponent(0.5), UIControlStateHighlighted);
    }
    // The pictures come in the theme's type: the faces are set again.
    configureEnterKey(returnKey_);
    changeControlForKeyboard(keyboardID_);
}

void VantleControlPadVC::setFace(VantleControlPadKey key, std::optional<VantleThemeImage> image,
                                 const std::string& text) {
    UIButton& b = button(key);
    std::shared_ptr<UIImage> picture = image ? theme_->image(*image) : nullptr;
    b.setImage(picture, UIControlStateNormal);
    b.setTitle(picture ? std::string() : text, UIControlStateNormal);
}

void VantleControlPadVC::applyFonts() {
    const UIFont keyFont = delegate_ ? delegate_->getKeypadFont() : theme_->fontKeyboardNormal();
    const UIFont title = keyFont.fontWithSize(keyFont.pointSize() * kTitleScale);
    for (const auto& b : buttons_) b->titleLabel().setFont(title);
}

void VantleControlPadVC::positionButtonsForControlPadFrame(CGRect frame) {
    const double height = std::max(frame.size.height - 2 * kMargin, 0.0);
    const double free =
        std::max(frame.size.width - kMargin * static_cast<double>(kKeyCount + 1), 0.0);
    double x = kMargin;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const double width = free * kShares[i];
        buttons_[i]->setFrame(CGRectMake(x, kMargin, width, height));
        x += width + kMargin;
    }
    applyFonts();
}

std::optional<VantleControlPadKey> VantleControlPadVC::keyAtPoint(CGPoint point) const {
    // Between two keys the nearer one counts, so that no point of the row
    // is dead.
    std::optional<VantleControlPadKey> nearest;
    double best = 0;
    for (std::size_t i = 0; i < kKeyCount; ++i) {
        const CGRect f = buttons_[i]->frame();
        const double dx = point.x < f.minX() ? f.minX() - point.x
                          : point.x > f.maxX() ? point.x - f.maxX()
                                               : 0;
        if (!nearest || dx < best) {
            nearest = static_cast<VantleControlPadKey>(i);
            best = dx;
        }
    }
    return nearest;
}

void VantleControlPadVC::resetButtonStates() {
    highlightOnly(std::nullopt);
}

void VantleControlPadVC::highlightOnly(std::optional<VantleControlPadKey> key) {
    for (std::size_t i = 0; i < kKeyCount; ++i)
        buttons_[i]->setHighlighted(key && static_cast<std::size_t>(*key) == i);
}

void VantleControlPadVC::changeControlForKeyboard(int keyboardID) {
    keyboardID_ = keyboardID;
    using K = VantleControlPadKey;
    if (onNumberPad()) {
        setFace(K::Numbers, VantleThemeImage_123_GLOBE, kGlobeTitle);
        setFace(K::Shift, VantleThemeImage_NUMPAD_PERIOD, ".");
        setFace(K::Space, std::nullopt, "0");
    } else if (keyboardID == 2) {
        setFace(K::Numbers, VantleThemeImage_SYMBOLS_KEYBOARD, "#+=");
        setFace(K::Shift, VantleThemeImage_LETTERS, "ABC");
        setFace(K::Space, std::nullopt, spacebarText_);
    } else if (keyboardID == 3) {
        setFace(K::Numbers, VantleThemeImage_LETTERS, "ABC");
        setFace(K::Shift, VantleThemeImage_123, "123");
        setFace(K::Space, std::nullopt, spacebarText_);
    } else {
        setFace(K::Numbers, VantleThemeImage_123_GLOBE, "123");
        setFace(K::Shift, upperCase_ ? VantleThemeImage_SHIFT_ON : VantleThemeImage_SHIFT_OFF,
                kShiftTitle);
        setFace(K::Space, std::nullopt, spacebarText_);
    }
    setFace(K::Backspace, VantleThemeImage_BACKSPACE, kBackspaceTitle);
}

void VantleControlPadVC::keyboardDidChange() {
    changeControlForKeyboard(keyboardID_);
    resetButtonStates();
}

void VantleControlPadVC::displayInSpacebar(const std::string& text) {
    spacebarText_ = text;
    if (!onNumberPad()) setFace(VantleControlPadKey::Space, std::nullopt, text);
}

void VantleControlPadVC::caseDidChange(const Notification& notification) {
    const Value* upper = notification.userInfo.find("isUppercase");
    const Value* capsLock = notification.userInfo.find("isCapsLock");
    upperCase_ = (upper && upper->boolValue()) || (capsLock && capsLock->boolValue());
    if (onLetters())
        setFace(VantleControlPadKey::Shift,
                upperCase_ ? VantleThemeImage_SHIFT_ON : VantleThemeImage_SHIFT_OFF, kShiftTitle);
}

std::string VantleControlPadVC::returnKeyTitle(ReturnKeyType type) {
    switch (type) {
    case ReturnKeyType::Go: return "go";
    case ReturnKeyType::SearchEngine:
    case ReturnKeyType::OtherSearchEngine:
    case ReturnKeyType::Search: return "search";
    case ReturnKeyType::Join: return "join";
    case ReturnKeyType::Next: return "next";
    case ReturnKeyType::Route: return "route";
    case ReturnKeyType::Send: return "send";
    case ReturnKeyType::Done: return "done";
    case ReturnKeyType::EmergencyCall: return "call";
    default: return "return";
    }
}

void VantleControlPadVC::configureEnterKey(ReturnKeyType returnKey) {
    returnKey_ = returnKey;
    std::optional<VantleThemeImage> image;
    switch (returnKey) {
    case ReturnKeyType::Default: image = VantleThemeImage_ENTER; break;
    case ReturnKeyType::Go: image = VantleThemeImage_GO; break;
    case ReturnKeyType::SearchEngine:
    case ReturnKeyType::OtherSearchEngine:
    case ReturnKeyType::Search: image = VantleThemeImage_SEARCH; break;
    // The done key and the others say what they do in words.
    default: break;
    }
    setFace(VantleControlPadKey::Return, image, returnKeyTitle(returnKey));
}

bool VantleControlPadVC::tapIsInReturnKey(CGPoint point) const {
    return keyAtPoint(point) == VantleControlPadKey::Return;
}

void VantleControlPadVC::handleTap(CGPoint point, int state, int tapType) {
    const std::optional<VantleControlPadKey> key = keyAtPoint(point);
    switch (state) {
    case VantleControlPadTouch_BEGAN:
        highlightOnly(key);
        // A hold of the page key of the letters is the system's next
        // keyboard; the return key's hold opens nothing here.
        if (tapType == VantleControlPadTap_HOLD && key == VantleControlPadKey::Numbers &&
            onLetters() && delegate_)
            delegate_->controlPadNextInputMode();
        break;
    case VantleControlPadTouch_MOVED: highlightOnly(key); break;
    case VantleControlPadTouch_TAPPED:
        resetButtonStates();
        if (key) tapped(*key, point);
        break;
    default: resetButtonStates(); break;
    }
}

void VantleControlPadVC::tapped(VantleControlPadKey key, CGPoint point) {
    if (!delegate_) return;
    switch (key) {
    case VantleControlPadKey::Numbers:
        if (onNumberPad())
            delegate_->controlPadNextInputMode();
        else
            delegate_->controlPadNextPageTapped();
        break;
    case VantleControlPadKey::Shift:
        if (onNumberPad())
            delegate_->controlPadTextTapped(".", point);
        else if (onLetters())
            shiftTapped();
        else
            delegate_->controlPadPreviousPageTapped();
        break;
    case VantleControlPadKey::Space:
        if (onNumberPad())
            delegate_->controlPadTextTapped("0", point);
        else
            delegate_->controlPadSpaceTapped();
        break;
    case VantleControlPadKey::Backspace: delegate_->controlPadBackspaceTapped(); break;
    case VantleControlPadKey::Return: delegate_->controlPadReturnTapped(); break;
    }
}

void VantleControlPadVC::shiftTapped() {
    const double now = CACurrentMediaTime();
    if (lastShiftTap_ && now - *lastShiftTap_ <= kShiftDoubleTapSeconds) {
        // A third tap starts over rather than counting as a second double.
        lastShiftTap_.reset();
        delegate_->controlPadShiftDoubleTapped();
        return;
    }
    lastShiftTap_ = now;
    delegate_->controlPadShiftTapped();
}

void VantleControlPadVC::sendSwipe(int direction, CGPoint point, int numberofTouches) {
    (void)numberofTouches;
    if (!delegate_) return;
    constexpr int kLeft = 3, kRight = 4;
    const bool across = direction == kLeft || direction == kRight;
    if (across && keyAtPoint(point) == VantleControlPadKey::Space && !onNumberPad()) {
        delegate_->controlPadLanguageSwipe(direction == kRight);
        return;
    }
    delegate_->controlPadSwipe(direction);
}

} // namespace vantle
