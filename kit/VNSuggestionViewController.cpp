#include "VNSuggestionViewController.h"

#include <CGContext.h>

#include <algorithm>

namespace vantle {

VNSuggestionViewController::VNSuggestionViewController(std::shared_ptr<VantleTheme> theme,
                                                       VNSuggestionViewDelegate* delegate)
    : currentTextFont_(theme->fontKeyboardNormal()),
      currentTheme_(std::move(theme)),
      defaultFont_(currentTheme_->fontKeyboardNormal()),
      delegate_(delegate) {}

VNSuggestionViewController::~VNSuggestionViewController() {
    NotificationCenter::defaultCenter().removeObserver(this);
}

std::shared_ptr<VNSuggestionViewController> VNSuggestionViewController::initWithTheme(
    std::shared_ptr<VantleTheme> theme, int vnKeyboardSize, CGRect kbSize,
    VNSuggestionViewDelegate* delegate) {
    std::shared_ptr<VNSuggestionViewController> strip(
        new VNSuggestionViewController(std::move(theme), delegate));
    strip->build(vnKeyboardSize, kbSize);
    return strip;
}

bool VNSuggestionViewController::askLandscape() const {
    return delegate_ && delegate_->isInLandscape();
}

void VNSuggestionViewController::build(int vnKeyboardSize, CGRect kbSize) {
    smallKbFontFactor_ = static_cast<float>(kSmallKeyboardFontFactor);
    fadeoutRequestCount_ = 0;
    fontColour_ = currentTheme_->fontColour().colorWithAlphaComponent(0.5);
    maxSuggestions_ = kMaxSuggestions;
    minFontSize_ = static_cast<float>(kMinFontSize);
    isSuggestionVisible_ = false;
    suggestionCellViewWidths_.assign(static_cast<std::size_t>(maxSuggestions_), 0.0f);
    isInLandscape_ = askLandscape();
    computeFonts(vnKeyboardSize);
    const CGRect strip = stripRectForKeyboard(kbSize);
    selectedColour_ = currentTheme_->selectedFontColour();

    auto view = std::make_shared<UIView>(strip);
    view->setBackgroundColor(UIColor::clearColor());
    auto scroll = std::make_shared<UIScrollView>(CGRectMake(0, 0, strip.size.width, strip.size.height));
    scroll->setShowsHorizontalScrollIndicator(false);
    scroll->setUserInteractionEnabled(false);
    suggestions_.assign(static_cast<std::size_t>(maxSuggestions_), std::string());
    suggestionSegment_ = std::make_shared<UISegmentedControl>(suggestions_);
    suggestionSegment_->setFrame(CGRectMake(0, 0, 3 * strip.size.width, strip.size.height));
    suggestionSegment_->setBackgroundColor(UIColor::clearColor());
    suggestionSegment_->setTintColor(UIColor::clearColor());
    suggestionSegment_->setUserInteractionEnabled(false);
    scroll->addSubview(suggestionSegment_);
    view->addSubview(scroll);
    myScrollView_ = scroll;
    setView(view);
    applyTitleAttributes();
    NotificationCenter::defaultCenter().addObserver(
        this, VantleThemeDidChangeNotification,
        [this](const Notification& notification) { themeDidChange(notification); });
}

void VNSuggestionViewController::themeDidChange(const Notification& notification) {
    const std::shared_ptr<VantleTheme> theme =
        VantleTheme::sharedThemeWithString(notification.object.stringValue());
    fontColour_ = theme->fontColour().colorWithAlphaComponent(0.5);
    selectedColour_ = theme->selectedFontColour();
    applyTitleAttributes();
}

void VNSuggestionViewController::computeFonts(int vnKeyboardSize) {
    isInLandscape_ = askLandscape();
    const UIFont keypad = delegate_ ? delegate_->getKeypadFont() : currentTheme_->fontKeyboardNormal();
    double size = keypad.pointSize() * 0.6;
    if (isInLandscape_) size *= 0.8;
    if (vnKeyboardSize == kSmallKeyboardSize) size *= smallKbFontFactor_;
    defaultFont_ = currentTheme_->fontKeyboardNormal().fontWithSize(size);
    currentTextFont_ = defaultFont_;
}

CGRect VNSuggestionViewController::stripRectForKeyboard(CGRect kbSize) const {
    const double factor = askLandscape() ? 0.101 : 0.11;
    const float height = static_cast<float>(kbSize.size.height * factor);
    return CGRectMake(0, 0, kbSize.size.width, height);
}

void VNSuggestionViewController::applyTitleAttributes() {
    suggestionSegment_->setTitleTextAttributes({fontColour_, currentTextFont_}, UIControlStateNormal);
    suggestionSegment_->setTitleTextAttributes({selectedColour_, currentTextFont_},
                                               UIControlStateSelected);
}

double VNSuggestionViewController::cellWidthForTitle(const std::string& title,
                                                     std::size_t count) const {
    const UIScrollView* scroll = myScrollView();
    const double stripWidth = scroll ? scroll->bounds().size.width : 0;
    if (isPunctuation_) return count > 0 ? stripWidth / static_cast<double>(count) : 0;
    return std::max(sizeWithFont(title, currentTextFont_).width + 15, stripWidth / 3);
}

void VNSuggestionViewController::respondToSizeChange(int vnKeyboardSize, CGRect kbSize) {
    computeFonts(vnKeyboardSize);
    displaySuggestionView(true);
    applyTitleAttributes();
    const CGRect strip = stripRectForKeyboard(kbSize);
    const std::shared_ptr<UIView>& root = view();
    root->setFrame(CGRectMake(root->frame().origin.x, root->frame().origin.y, strip.size.width,
                              strip.size.height));
    if (UIScrollView* scroll = myScrollView())
        scroll->setFrame(CGRectMake(scroll->frame().origin.x, scroll->frame().origin.y,
                                    strip.size.width, strip.size.height));
    suggestionSegment_->setFrame(CGRectMake(0, 0, 3 * strip.size.width, strip.size.height));
    if (suggestionSegment_->numberOfSegments() > 0 && isSuggestionVisible_) {
        relayout();
        centreCell(suggestionSegment_->selectedSegmentIndex(), false);
    }
}

void VNSuggestionViewController::relayout() {
    currentTextFont_ = defaultFont_;
    suggestionSegment_->layer().removeAllAnimations();
    std::size_t count = 0;
    for (const std::string& word : suggestions_)
        if (!word.empty()) ++count;
    for (int i = 0; i < suggestionSegment_->numberOfSegments() && i < maxSuggestions_; ++i) {
        const std::string title = suggestionSegment_->titleForSegmentAtIndex(i);
        const double width = title.empty() ? 0 : cellWidthForTitle(title, count);
        suggestionSegment_->setWidth(width, i);
        suggestionCellViewWidths_[static_cast<std::size_t>(i)] = static_cast<float>(width);
    }
    suggestionSegment_->setFrame(suggestionSegment_->frame());
    applyTitleAttributes();
}

void VNSuggestionViewController::centreCell(int index, bool animated) {
    UIScrollView* scroll = myScrollView();
    if (!scroll || index < 0 || index >= suggestionSegment_->numberOfSegments()) return;
    double before = 0;
    for (int i = 0; i < index; ++i) before += suggestionCellViewWidths_[static_cast<std::size_t>(i)];
    const double width = suggestionCellViewWidths_[static_cast<std::size_t>(index)];
    const CGPoint offset =
        CGPointMake(before + width / 2 - view()->bounds().size.width / 2, 0);
    if (animated)
        UIView::animateWithDuration(0.3, 0, UIViewAnimationOptionCurveEaseOut,
                                    [&] { scroll->setContentOffset(offset); });
    else
        scroll->setContentOffset(offset);
}

void VNSuggestionViewController::displaySuggestionView(bool show) {
    if (askLandscape()) {
        suggestionSegment_->setHidden(true);
        return;
    }
    suggestionSegment_->setHidden(!show);
    if (show && fadeOutAlpha_ < 1) {
        fadeOutAlpha_ = 1;
        fadeoutRequestCount_ = 0;
        setCellsAlpha(1);
    }
}

void VNSuggestionViewController::setCellsAlpha(double alpha) {
    for (const auto& cell : suggestionSegment_->segmentViews()) cell->setAlpha(alpha);
}

void VNSuggestionViewController::restoreFullAlpha() {
    for (const auto& cell : suggestionSegment_->segmentViews()) cell->layer().removeAllAnimations();
    setCellsAlpha(1);
    fadeOutAlpha_ = 1;
    // The cells are whole again: the fade-out steps count from here, or the
    // earlier ones would make a later step hide the row at once.
    fadeoutRequestCount_ = 0;
}

void VNSuggestionViewController::clearSuggestions() {
    for (int i = 0; i < suggestionSegment_->numberOfSegments(); ++i) suggestionSegment_->setTitle("", i);
}

void VNSuggestionViewController::showSuggestions(const std::vector<std::string>& suggestions,
                                                 int selectedIndex) {
    currentTextFont_ = defaultFont_;
    if (UIScrollView* scroll = myScrollView()) scroll->setContentOffset(CGPointMake(0, 0));
    displaySuggestionView(true);
    if (suggestions.empty()) {
        clearSuggestions();
        return;
    }
    const std::size_t kept = std::min(suggestions.size(), static_cast<std::size_t>(maxSuggestions_));
    for (int i = 0; i < maxSuggestions_ && i < suggestionSegment_->numberOfSegments(); ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const std::string title = at < kept ? suggestions[at] : std::string();
        const double width = at < kept ? cellWidthForTitle(title, suggestions.size()) : 0;
        suggestionSegment_->setTitle(title, i);
        suggestionSegment_->setWidth(width, i);
        suggestionCellViewWidths_[at] = static_cast<float>(width);
    }
    applyTitleAttributes();
    if (UIScrollView* scroll = myScrollView())
        scroll->setContentSize(suggestionSegment_->frame().size);
    suggestionSegment_->setSelectedSegmentIndex(1);
    isSuggestionVisible_ = true;
    fadeoutRequestCount_ = 0;
    fadeOutAlpha_ = 1;
    suggestions_.assign(suggestions.begin(), suggestions.begin() + static_cast<std::ptrdiff_t>(kept));
    if (selectedIndex != 1) selectSuggestionWithIndex(selectedIndex, false);
}

void VNSuggestionViewController::selectSuggestionWithIndex(int index) {
    selectSuggestionWithIndex(index, !isInLandscape_);
}

void VNSuggestionViewController::selectSuggestionWithIndex(int index, bool animation) {
    if (fadeOutAlpha_ != 1) restoreFullAlpha();
    if (!isSuggestionVisible_) {
        // Shown again from the words kept; the list then selects the index.
        const std::vector<std::string> words = suggestions_;
        showSuggestions(words, index);
        return;
    }
    // A negative index is as far outside the cells as one past the end.
    if (index < 0 || index >= suggestionSegment_->numberOfSegments() ||
        suggestionSegment_->titleForSegmentAtIndex(index).empty())
        return;
    suggestionSegment_->setSelectedSegmentIndex(index);
    if (isPunctuation_) return;
    centreCell(index, animation);
}

int VNSuggestionViewController::wordCount() const {
    int count = 0;
    for (const std::string& word : suggestions_)
        if (!word.empty()) ++count;
    return count;
}

void VNSuggestionViewController::selectAndScrollIntoView(int index) {
    suggestionSegment_->setSelectedSegmentIndex(index);
    UIScrollView* scroll = myScrollView();
    if (!scroll) return;
    const std::vector<CGRect> frames = suggestionSegment_->segmentFrames();
    if (index >= static_cast<int>(frames.size())) return;
    scroll->scrollRectToVisible(
        suggestionSegment_->convertRect(frames[static_cast<std::size_t>(index)], scroll), true);
}

void VNSuggestionViewController::selectNextWithSpeed(float speed) {
    (void)speed;
    const int count = wordCount();
    if (count == 0) return;
    const int selected = std::max(suggestionSegment_->selectedSegmentIndex(), -1);
    selectAndScrollIntoView((selected + 1) % count);
}

void VNSuggestionViewController::selectPreviousWithSpeed(float speed) {
    (void)speed;
    if (wordCount() == 0) return;
    selectAndScrollIntoView(std::max(suggestionSegment_->selectedSegmentIndex() - 1, 0));
}

void VNSuggestionViewController::fadeoutSuggestionsDeffered(bool deferred) {
    if (!isSuggestionVisible_ || !deferred) {
        suggestionSegment_->setHidden(true);
        fadeoutRequestCount_ = 0;
        isSuggestionVisible_ = false;
        return;
    }
    fadeOutAlpha_ -= 0.2f;
    ++fadeoutRequestCount_;
    double duration = 0.4;
    if (fadeoutRequestCount_ >= 3) {
        fadeOutAlpha_ = 0;
        fadeoutRequestCount_ = 0;
        duration = 1.6;
    }
    const double alpha = fadeOutAlpha_;
    std::weak_ptr<UIViewController> self = weak_from_this();
    UIView::animateWithDuration(
        duration, 0, UIViewAnimationOptionCurveLinear,
        [&] { setCellsAlpha(alpha); },
        [self](bool) {
            auto strip = std::static_pointer_cast<VNSuggestionViewController>(self.lock());
            if (!strip || strip->fadeOutAlpha_ != 0) return;
            strip->setCellsAlpha(1);
            strip->suggestionSegment_->setHidden(true);
            strip->isSuggestionVisible_ = false;
            strip->fadeOutAlpha_ = 1;
        });
}

} // namespace vantle
