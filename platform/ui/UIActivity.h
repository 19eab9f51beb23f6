#pragma once
// A destination of the app's own on the share sheet, beside the ones the
// system offers: it says what it is called, whether it can take the items,
// and performs itself on them.

#include "UIImage.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantle {

struct UIActivityItem {
    std::optional<std::string> text;
    std::shared_ptr<UIImage> image;
};

class UIActivity {
public:
    virtual ~UIActivity() = default;
    virtual std::string activityType() const = 0;
    virtual std::string activityTitle() const = 0;
    // The sheet offers only the activities that can.
    virtual bool canPerformWithActivityItems(const std::vector<UIActivityItem>& items) const {
        (void)items;
        return true;
    }
    // Whether it went through.
    virtual bool performWithActivityItems(const std::vector<UIActivityItem>& items) = 0;
};

} // namespace vantle
