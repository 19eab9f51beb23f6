#include "VantleControlPadVC.h"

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

bool isLetterPage(int keyboardID) {
    return keyboardID == 0 || keyboardID == 1 || keyboardID == 4;
}

} // namespace

VantleControlPadVC::VantleControlPadVC(VantleControlPadVCDelegate* delegate, int keyboardID,
                                       std::shared_ptr<VantleTheme> theme, ReturnKeyType returnKey)
    : delegate_(delegate), keyboardID_(keyboardID), theme_(std::move(theme)), returnKey_(returnKey) {}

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
        const bool space = i == static_cast<std::size_t>(VantleControlPadKey::Space);
        button->setBackgroundColor(space ? theme_->spacebarColour() : theme_->buttonColour());
        button->layer().setCornerRadius(kKeyCornerRadius);
        button->layer().setShadowColor(theme_->buttonShadowColour());
        button->layer().setShadowOpacity(1);
        button->layer().setShadowOffset(CGSizeMake(0, 1));
        button->layer().setShadowRadius(0);
        button->setTitleColor(theme_->fontColour(), UIControlStateNormal);
        button->setTitleColor(theme_->fontColour().colorWithAlphaComponent(0.5),
                              UIControlStateHighlighted);
        // The main controller's touch classifier sees every touch first and
        // tells the pad; the keys themselves take none.
        button->setUserInteractionEnabled(false);
        view->addSubview(button);
        buttons_[i] = button;
    }
    button(VantleControlPadKey::Shift).setTitle(kShiftTitle, UIControlStateNormal);
    button(VantleControlPadKey::Backspace).setTitle(kBackspaceTitle, UIControlStateNormal);
    button(VantleControlPadKey::Space).setTitle("", UIControlStateNormal);
    setView(view);
    configureEnterKey(returnKey_);
    changeControlForKeyboard(keyboardID_);
    applyFonts();
    positionButtonsForControlPadFrame(frame);
}

UIButton& VantleControlPadVC::button(VantleControlPadKey key) const {
    return *buttons_[static_cast<std::size_t>(key)];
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
    const bool letters = isLetterPage(keyboardID);
    button(VantleControlPadKey::Numbers).setTitle(letters ? "123" : "ABC", UIControlStateNormal);
    button(VantleControlPadKey::Shift)
        .setTitle(letters ? kShiftTitle : keyboardID == 2 ? "#+=" : "123", UIControlStateNormal);
}

void VantleControlPadVC::keyboardDidChange() {
    changeControlForKeyboard(keyboardID_);
    resetButtonStates();
}

void VantleControlPadVC::displayInSpacebar(const std::string& text) {
    button(VantleControlPadKey::Space).setTitle(text, UIControlStateNormal);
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
    button(VantleControlPadKey::Return).setTitle(returnKeyTitle(returnKey), UIControlStateNormal);
}

bool VantleControlPadVC::tapIsInReturnKey(CGPoint point) const {
    return keyAtPoint(point) == VantleControlPadKey::Return;
}

void VantleControlPadVC::handleTap(CGPoint point, int state, int tapType) {
    (void)tapType;
    switch (state) {
    case VantleControlPadTouch_BEGAN:
    case VantleControlPadTouch_MOVED: highlightOnly(keyAtPoint(point)); break;
    default: resetButtonStates(); break;
    }
}

} // namespace vantle
