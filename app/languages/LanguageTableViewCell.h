#pragma once
// The rows of the language screen. A language that can be chosen or
// downloaded shows its name ("LanguageCell"); one whose download failed
// shows it with a note that a tap tries again ("FailedLanguageCell"); an
// installed language with a newer pack in the store has an update button
// ("UpdateLanguageCell"); one that is downloading shows a progress ring
// ("DownloadingLanguageCell"). Each row is labelled with the language's
// name for a screen reader (and the app's scripts).

#include "VNCircularProgressView.h"

#include <UIButton.h>
#include <UILabel.h>
#include <UITableView.h>

#include <memory>
#include <string>

namespace vantle {

inline constexpr const char* kLanguageCellIdentifier = "LanguageCell";
inline constexpr const char* kFailedLanguageCellIdentifier = "FailedLanguageCell";
inline constexpr const char* kUpdateLanguageCellIdentifier = "UpdateLanguageCell";
inline constexpr const char* kDownloadingLanguageCellIdentifier = "DownloadingLanguageCell";

class LanguageTableViewCell : public UITableViewCell {
public:
    explicit LanguageTableViewCell(std::string reuseIdentifier);

    UILabel* languageLabel() const { return languageLabel_.get(); }
    // The note of a failed row; none on the other rows.
    UILabel* failureLabel() const { return failureLabel_.get(); }
    // The row's name (the label's text and the accessibility label).
    void setTitle(const std::string& title);

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> languageLabel_;
    std::shared_ptr<UILabel> failureLabel_;
};

class LanguageUpdateTableViewCell;

class LanguageUpdateTableViewCellDelegate {
public:
    virtual ~LanguageUpdateTableViewCellDelegate() = default;
    virtual void languageUpdateTableViewCell(LanguageUpdateTableViewCell& cell,
                                             int userDidPressDownloadButtonAtIndex) = 0;
};

class LanguageUpdateTableViewCell : public UITableViewCell {
public:
    LanguageUpdateTableViewCell();

    // Not owned; the screen that is it clears it before it goes.
    LanguageUpdateTableViewCellDelegate* delegate() const { return delegate_; }
    void setDelegate(LanguageUpdateTableViewCellDelegate* delegate) { delegate_ = delegate; }
    UILabel* customTitleLabel() const { return customTitleLabel_.get(); }
    UIButton* downloadButton() const { return downloadButton_.get(); }
    void setTitle(const std::string& title);

    // Wires the download button.
    void awakeFromNib() override;
    // The button's target: tells the delegate, with the button's tag.
    void updateButtonPressed(UIControl& sender);

    void prepareForReuse() override;
    void layoutSubviews() override;

private:
    LanguageUpdateTableViewCellDelegate* delegate_ = nullptr;
    std::shared_ptr<UILabel> customTitleLabel_;
    std::shared_ptr<UIButton> downloadButton_;
};

class LanguageProgressTableViewCell : public UITableViewCell {
public:
    LanguageProgressTableViewCell();

    UILabel* customTitleLabel() const { return customTitleLabel_.get(); }
    VNCircularProgressView* progressView() const { return progressView_.get(); }
    void setTitle(const std::string& title);

    void layoutSubviews() override;

private:
    std::shared_ptr<UILabel> customTitleLabel_;
    std::shared_ptr<VNCircularProgressView> progressView_;
};

} // namespace vantle
