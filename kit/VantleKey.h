#pragma once
// One key face of the key pad: the key's label, centred, over a face that
// takes the pop colour while the key is popped.

#include <UIColor.h>
#include <UIFont.h>
#include <UILabel.h>

#include <string>

namespace vantle {

class VantleKey : public UILabel {
public:
    static constexpr double kCornerRadius = 2;
    // How much larger the label grows while popped.
    static constexpr double kPopFontScale = 1.2;

    VantleKey(CGRect frame, const std::string& label, const UIFont& font, const UIColor& textColour,
              const UIColor& popColour);

    const UIColor& popColour() const { return popColour_; }
    void setPopColour(const UIColor& colour) { popColour_ = colour; }

    // Shows the key as touched: the pop colour behind a larger label. The
    // key pad lifts it, and restores it through restoreFace.
    void pop();
    bool isPopped() const { return popped_; }
    // Back to a clear face with its label in the font given.
    void restoreFace(const UIFont& font);

private:
    UIColor popColour_;
    bool popped_ = false;
};

} // namespace vantle
