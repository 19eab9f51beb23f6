#pragma once
// A label of several runs: each run its own font, or an inline image that
// sits on the text's baseline. Wraps like a label of any number of lines,
// aligned across its width and centred down its height, in one colour.
// Its text() is the runs' text, an image counting as U+FFFC.

#include <UIImage.h>
#include <UILabel.h>

#include <memory>
#include <string>
#include <vector>

namespace vantle {

struct VNTextRun {
    std::string text;
    UIFont font = UIFont::systemFontOfSize(17);
    std::shared_ptr<UIImage> image; // set: the run is this image, not text
};

class VNAttributedLabel : public UILabel {
public:
    using UILabel::UILabel;

    const std::vector<VNTextRun>& runs() const { return runs_; }
    void setRuns(std::vector<VNTextRun> runs);

    CGSize sizeThatFits(CGSize size) const override;
    void drawTextInRect(CGRect rect) override;

private:
    std::vector<VNTextRun> runs_;
};

} // namespace vantle
