/*
 * Builds a list of runs in which neighbouring text of equal attributes is merged as it is
 * appended, and gives the plain string back by joining the runs.
 */
#include "NSAttributedString.h"

namespace vantle {

NSAttributedString::NSAttributedString(std::string text, NSTextAttributes attributes) {
    append(std::move(text), attributes);
}

void NSAttributedString::append(std::string text, const NSTextAttributes& attributes) {
    if (text.empty()) return;
    // An attachment is never extended: text after an image starts a new run even when the
    // attributes match.
    if (!runs_.empty() && !runs_.back().attachment && runs_.back().attributes == attributes) {
        runs_.back().text += text;
        return;
    }
    runs_.push_back({std::move(text), attributes, nullptr});
}

void NSAttributedString::appendAttachment(std::shared_ptr<UIImage> image,
                                          const NSTextAttributes& attributes) {
    if (!image) return;
    runs_.push_back({NSAttachmentCharacter, attributes, std::move(image)});
}

std::string NSAttributedString::string() const {
    std::string text;
    for (const Run& run : runs_) text += run.text;
    return text;
}

} // namespace vantle
