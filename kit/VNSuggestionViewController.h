#pragma once
// The thin strip above the keys that shows the engine's word suggestions:
// one row of up to nine cells (the segments of a segmented control) in a
// horizontally scrollable view, one cell selected. The keyboard's main
// controller makes it when it loads the key pad and re-sizes it as the
// keyboard changes size; the strip's font follows the key font, the
// keyboard size and the orientation.

#include "VNSuggestionViewDelegate.h"
#include "VantleTheme.h"

#include <NotificationCenter.h>
#include <UIColor.h>
#include <UIFont.h>
#include <UIScrollView.h>
#include <UISegmentedControl.h>
#include <UIViewController.h>

#include <memory>
#include <string>
#include <vector>

namespace vantle {

class VNSuggestionViewController : public UIViewController {
public:
    static constexpr int kMaxSuggestions = 9;
    static constexpr double kMinFontSize = 8;
    static constexpr double kSmallKeyboardFontFactor = 0.9;
    // The keyboard-size value of the small keyboard.
    static constexpr int kSmallKeyboardSize = 2;

    // The delegate is not owned; the owner clears it before going away.
    static std::shared_ptr<VNSuggestionViewController> initWithTheme(
        std::shared_ptr<VantleTheme> theme, int vnKeyboardSize, CGRect kbSize,
        VNSuggestionViewDelegate* delegate);
    ~VNSuggestionViewController() override;

    int maxSuggestions() const { return maxSuggestions_; }
    const std::vector<float>& suggestionCellViewWidths() const { return suggestionCellViewWidths_; }
    float minFontSize() const { return minFontSize_; }
    float smallKbFontFactor() const { return smallKbFontFactor_; }
    int fadeoutRequestCount() const { return fadeoutRequestCount_; }
    float fadeOutAlpha() const { return fadeOutAlpha_; }
    bool isPunctuation() const { return isPunctuation_; }
    void setIsPunctuation(bool punctuation) { isPunctuation_ = punctuation; }
    bool isSuggestionVisible() const { return isSuggestionVisible_; }
    bool isInLandscape() const { return isInLandscape_; }
    const UIFont& currentTextFont() const { return currentTextFont_; }
    const std::shared_ptr<VantleTheme>& currentTheme() const { return currentTheme_; }
    const UIColor& fontColour() const { return fontColour_; }
    const UIColor& selectedColour() const { return selectedColour_; }
    const UIFont& defaultFont() const { return defaultFont_; }
    const std::vector<std::string>& suggestions() const { return suggestions_; }
    UIScrollView* myScrollView() const { return myScrollView_.lock().get(); }
    UISegmentedControl& suggestionSegment() const { return *suggestionSegment_; }
    VNSuggestionViewDelegate* delegate() const { return delegate_; }
    void setDelegate(VNSuggestionViewDelegate* delegate) { delegate_ = delegate; }

    // New keyboard size or rectangle: the font and frames follow.
    void respondToSizeChange(int vnKeyboardSize, CGRect kbSize);
    // Shows the first nine words, cell 1 selected and then the index
    // given; an empty list only clears the titles.
    void showSuggestions(const std::vector<std::string>& suggestions, int selectedIndex);
    void clearSuggestions();
    // Animated unless in landscape.
    void selectSuggestionWithIndex(int index);
    // Selects a cell with a title and centres it in the strip; an index
    // outside the cells, or of an empty one, selects nothing.
    void selectSuggestionWithIndex(int index, bool animation);
    // One cell on (wrapping from the last word to the first) or back
    // (stopping at the first), scrolled into view; nothing without words.
    // The speed is not used.
    void selectNextWithSpeed(float speed);
    void selectPreviousWithSpeed(float speed);
    // Shows (portrait only) or hides the row.
    void displaySuggestionView(bool show);
    // One step of fading the cells out after typing; NO hides the row at once.
    void fadeoutSuggestionsDeffered(bool deferred);

    // The strip's rectangle for a keyboard rectangle.
    CGRect stripRectForKeyboard(CGRect kbSize) const;
    // A cell's width for its title among `count` words.
    double cellWidthForTitle(const std::string& title, std::size_t count) const;

private:
    VNSuggestionViewController(std::shared_ptr<VantleTheme> theme, VNSuggestionViewDelegate* delegate);
    void build(int vnKeyboardSize, CGRect kbSize);
    void computeFonts(int vnKeyboardSize);
    void applyTitleAttributes();
    // Widths from the titles shown, the row's frame again.
    void relayout();
    // Scrolls the selected cell to the strip's centre.
    void centreCell(int index, bool animated);
    bool askLandscape() const;
    void themeDidChange(const Notification& notification);
    void setCellsAlpha(double alpha);
    void restoreFullAlpha();
    // The words kept (the titles shown), without the empty cells.
    int wordCount() const;
    void selectAndScrollIntoView(int index);

    int maxSuggestions_ = kMaxSuggestions;
    std::vector<float> suggestionCellViewWidths_;
    float minFontSize_ = static_cast<float>(kMinFontSize);
    float smallKbFontFactor_ = static_cast<float>(kSmallKeyboardFontFactor);
    int fadeoutRequestCount_ = 0;
    float fadeOutAlpha_ = 1;
    bool isPunctuation_ = false;
    bool isSuggestionVisible_ = false;
    bool isInLandscape_ = false;
    UIFont currentTextFont_;
    std::shared_ptr<VantleTheme> currentTheme_;
    UIColor fontColour_;
    UIColor selectedColour_;
    UIFont defaultFont_;
    std::vector<std::string> suggestions_;
    std::weak_ptr<UIScrollView> myScrollView_;
    std::shared_ptr<UISegmentedControl> suggestionSegment_;
    VNSuggestionViewDelegate* delegate_ = nullptr;
};

} // namespace vantle
