/*
 * Builds and lays out the cells of the language list: plain or failed, with an update button, and
 * downloading. They share the title's style and the side margin, and each recomputes its frames
 * from the content view's bounds at every layout, so a change of width needs no other handling. A
 * tap on the update button travels through updateButtonPressed to the cell's delegate.
 */
#include "LanguageTableViewCell.h"

#include <algorithm>

namespace vantle {

namespace {

constexpr double kMargin = 15;
constexpr double kRingSide = 26;
constexpr double kUpdateButtonWidth = 72;

std::shared_ptr<UILabel> titleLabel() {
    auto label = std::make_shared<UILabel>();
    label->setFont(UIFont::systemFontOfSize(17));
    label->setTextColor(UIColor::colorWithRGB(0x404040));
    return label;
}

} // namespace

// --- A plain or failed row -------------------------------------------------------------------

LanguageTableViewCell::LanguageTableViewCell(std::string reuseIdentifier)
    : UITableViewCell(UITableViewCellStyle::Default, std::move(reuseIdentifier)),
      languageLabel_(titleLabel()) {
    contentView().addSubview(languageLabel_);
    // Here this-> is needed: the constructor's parameter has the same name and was already moved
    // from. The identifier alone decides whether the row has a failure label, and layoutSubviews
    // goes by that label's presence.
    if (this->reuseIdentifier() == kFailedLanguageCellIdentifier) {
        failureLabel_ = std::make_shared<UILabel>();
        failureLabel_->setFont(UIFont::systemFontOfSize(12));
        failureLabel_->setTextColor(UIColor::colorWithRGB(0xff3b30));
        failureLabel_->setTextAlignment(NSTextAlignment::Right);
        failureLabel_->setText("Download failed. Tap to try again.");
        contentView().addSubview(failureLabel_);
    }
}

void LanguageTableViewCell::setTitle(const std::string& title) {
    languageLabel_->setText(title);
    setAccessibilityLabel(title);
}

void LanguageTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect content = contentView().bounds();
    // Held at 0 for a content view narrower than both margins, which would otherwise give a
    // negative width.
    const double width = std::max(0.0, content.size.width - 2 * kMargin);
    if (failureLabel_) {
        // The two labels split the width 45 to 55. At a content width of 375 there are 345 points
        // to share: the title gets 155.25 and the failure text 189.75, starting at 170.25.
        languageLabel_->setFrame(CGRectMake(kMargin, 0, width * 0.45, content.size.height));
        failureLabel_->setFrame(
            CGRectMake(kMargin + width * 0.45, 0, width * 0.55, content.size.height));
    } else {
        languageLabel_->setFrame(CGRectMake(kMargin, 0, width, content.size.height));
    }
}

// --- A row with an update -------------------------------------------------------------------

LanguageUpdateTableViewCell::LanguageUpdateTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kUpdateLanguageCellIdentifier),
      customTitleLabel_(titleLabel()), downloadButton_(UIButton::buttonWithType(UIButtonType::System)) {
    downloadButton_->setTitle("Update", UIControlStateNormal);
    downloadButton_->setIsAccessibilityElement(true);
    contentView().addSubview(customTitleLabel_);
    contentView().addSubview(downloadButton_);
}

void LanguageUpdateTableViewCell::awakeFromNib() {
    UITableViewCell::awakeFromNib();
    // The tap handler is attached here and not in the constructor, so the button reports taps only
    // after this has run. Removing the target first keeps a second call from delivering each tap
    // twice.
    downloadButton_->removeTarget(this, UIControlEventTouchUpInside);
    downloadButton_->addTarget(this, [this](UIControl& sender, const UIEvent*) {
        updateButtonPressed(sender);
    }, UIControlEventTouchUpInside);
}

void LanguageUpdateTableViewCell::updateButtonPressed(UIControl& sender) {
    // The screen may reload this very row while it hears of the tap.
    auto self = weak_from_this().lock();
    // The button's tag goes along with the cell; with no delegate set the tap does nothing.
    if (delegate_) delegate_->languageUpdateTableViewCell(*this, sender.tag());
}

void LanguageUpdateTableViewCell::setTitle(const std::string& title) {
    customTitleLabel_->setText(title);
    setAccessibilityLabel(title);
    // Names the language too, since several rows may carry a button titled just "Update".
    downloadButton_->setAccessibilityLabel("Update " + title);
}

void LanguageUpdateTableViewCell::prepareForReuse() {
    UITableViewCell::prepareForReuse();
    // A recycled cell must not report taps to the delegate of its former row; whoever configures
    // it sets the delegate again.
    delegate_ = nullptr;
}

void LanguageUpdateTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect content = contentView().bounds();
    // The button sits one margin from the right edge: 375 - 15 - 72 = 288. In a very narrow cell
    // it stops at the left margin.
    const double buttonX = std::max(kMargin, content.size.width - kMargin - kUpdateButtonWidth);
    customTitleLabel_->setFrame(
        CGRectMake(kMargin, 0, std::max(0.0, buttonX - 2 * kMargin), content.size.height));
    // Centred vertically at a fixed height of 30: a row 44 high puts it at y 7. The title, 288 -
    // 30 = 258 wide, ends at 273, one margin short of the button.
    downloadButton_->setFrame(CGRectMake(buttonX, (content.size.height - 30) / 2, kUpdateButtonWidth, 30));
}

// --- A downloading row ----------------------------------------------------------------------

LanguageProgressTableViewCell::LanguageProgressTableViewCell()
    : UITableViewCell(UITableViewCellStyle::Default, kDownloadingLanguageCellIdentifier),
      customTitleLabel_(titleLabel()),
      progressView_(std::make_shared<VNCircularProgressView>(CGRectMake(0, 0, kRingSide, kRingSide))) {
    contentView().addSubview(customTitleLabel_);
    contentView().addSubview(progressView_);
}

void LanguageProgressTableViewCell::setTitle(const std::string& title) {
    customTitleLabel_->setText(title);
    setAccessibilityLabel(title);
    // The ring shows no text, so it carries its own label for accessibility.
    progressView_->setAccessibilityLabel("Downloading " + title);
}

void LanguageProgressTableViewCell::layoutSubviews() {
    UITableViewCell::layoutSubviews();
    const CGRect content = contentView().bounds();
    // The same arithmetic as for the update button, with the ring's side as the width: 375 - 15 -
    // 26 = 334, which leaves the title 304 points.
    const double ringX = std::max(kMargin, content.size.width - kMargin - kRingSide);
    customTitleLabel_->setFrame(
        CGRectMake(kMargin, 0, std::max(0.0, ringX - 2 * kMargin), content.size.height));
    // The frame stays square whatever the row's height; in a row 44 high the ring starts at y 9.
    progressView_->setFrame(CGRectMake(ringX, (content.size.height - kRingSide) / 2, kRingSide, kRingSide));
}

} // namespace vantle
