#pragma once
// Text in runs, each with attributes of its own — bolder, slanted, larger,
// underlined, coloured, a link — relative to the font of the view that
// shows it. A run may instead be an image (an attachment) that flows with
// the text, standing in the string as U+FFFC.

#include "UIColor.h"
#include "UIImage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

struct NSTextAttributes {
    bool bold = false;
    bool italic = false;
    // Of the showing view's font size.
    double scale = 1;
    bool underline = false;
    // None: the view's own colour (a link's: its tint).
    std::optional<UIColor> foregroundColor;
    // The address a tap on the run follows.
    std::optional<std::string> link;
    friend bool operator==(const NSTextAttributes&, const NSTextAttributes&) = default;
};

// The character an attachment stands as.
inline constexpr const char* NSAttachmentCharacter = "\xEF\xBF\xBC";

class NSAttributedString {
public:
    struct Run {
        std::string text; // NSAttachmentCharacter for an attachment
        NSTextAttributes attributes;
        std::shared_ptr<UIImage> attachment;
    };

    NSAttributedString() = default;
    explicit NSAttributedString(std::string text, NSTextAttributes attributes = {});

    // Text of the same attributes as the last run joins it.
    void append(std::string text, const NSTextAttributes& attributes = {});
    void appendAttachment(std::shared_ptr<UIImage> image, const NSTextAttributes& attributes = {});

    const std::vector<Run>& runs() const { return runs_; }
    std::string string() const;
    bool empty() const { return runs_.empty(); }

private:
    std::vector<Run> runs_;
};

} // namespace vantle
