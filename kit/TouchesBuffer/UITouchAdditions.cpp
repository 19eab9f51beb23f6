#include "UITouchAdditions.h"

#include <charconv>

namespace {

// The slot's key: the address of this static.
const char kAdditionsKey = 0;

std::string numberText(double value) {
    char buffer[32];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("?");
}

} // namespace

UITouchAdditions& UITouchAdditions::of(vantle::UITouch& touch) {
    auto additions = touch.associatedObject<UITouchAdditions>(&kAdditionsKey);
    if (!additions) {
        additions = std::make_shared<UITouchAdditions>();
        touch.setAssociatedObject(&kAdditionsKey, additions);
    }
    return *additions;
}

std::string UITouchAdditions::description() const {
    return "number: " + std::to_string(number) + "\nstatus: " + std::to_string(status) +
           "\nstart_time_x " + numberText(start_time_x) + "\nstart_time_y " +
           numberText(start_time_y) + "\nlast_x " + numberText(last_x) + "\nlast_y " +
           numberText(last_y) + "\nisSwipe " + (isSwipe ? "1" : "0") + "\nswipe_direction " +
           swipe_direction + "\n";
}
