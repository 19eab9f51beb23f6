#pragma once
// A recorded sequence of touches, played through a window's dispatcher on
// the main run loop. One line a finger's change:
//
//     <seconds> <finger> down|move|up|cancel <x> <y>
//
// seconds from the start of playing, any whole number naming the finger,
// and a point in the coordinates of the view the script is played on; "#"
// starts a comment. Consecutive lines with the same time and phase form one
// event. A script is checked whole before anything plays: time never goes
// back, a finger goes down only while up, moves and lifts only while down,
// and every finger is up at the end.

#include "UITouch.h"

#include <Error.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

class UIView;

inline constexpr const char* kUITouchScriptErrorDomain = "vantle.ui.touchscript";

class UITouchScript {
public:
    struct Change {
        int finger = 0;
        CGPoint point;
    };
    struct Event {
        double time = 0;
        UITouchPhase phase = UITouchPhase::Began;
        std::vector<Change> changes;
        int line = 0; // of its first change
    };

    // The error's description names the file and the line.
    static std::optional<UITouchScript> parse(std::string_view text, const std::string& fileName,
                                              Error* error = nullptr);
    static std::optional<UITouchScript> load(const std::filesystem::path& path,
                                             Error* error = nullptr);

    const std::vector<Event>& events() const { return events_; }
    // The time of the last event.
    double duration() const { return events_.empty() ? 0 : events_.back().time; }

    // Plays the events on the view's window, each at its time after now, and
    // runs the main run loop until the last one has been delivered (timers
    // due meanwhile run in their turn). Fails when the view is in no window.
    MaybeError play(UIView& view) const;

private:
    std::vector<Event> events_;
};

} // namespace vantle
