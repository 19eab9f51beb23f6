/*
 * Turns lines of text into a checked list of touch events and replays them on a view. parse reads
 * the text line by line, tracks which fingers are down and merges neighbouring changes into one
 * event; load reads a file and hands its text to parse. play then posts each event to the main run
 * loop as a delayed task and runs that loop for the script's length. The tasks share one Player,
 * which converts points from the view's coordinates to the window's and passes them to a
 * UITouchFeed.
 */
#include "UITouchScript.h"

#include "UIEvent.h"
#include "UISeconds.h"
#include "UITouchFeed.h"
#include "UIView.h"
#include "UIWindow.h"

#include <FileSystem.h>
#include <RunLoop.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace vantle {

namespace {

std::optional<double> parseNumber(std::string_view token) {
    double value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token must be the number: for "1.5x" from_chars stops at the x, so end falls short
    // and the token is refused. from_chars also reads "inf" and "nan"; isfinite turns them away,
    // so the comparisons of times in parse never meet a NaN.
    if (ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<int> parseFinger(std::string_view token) {
    int value = 0;
    auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // "1.0" fails because reading stops at the dot, and a number too large for an int fails
    // through ec.
    if (ec != std::errc() || end != token.data() + token.size() || value < 0) return std::nullopt;
    return value;
}

std::optional<UITouchPhase> parsePhase(std::string_view token) {
    if (token == "down") return UITouchPhase::Began;
    if (token == "move") return UITouchPhase::Moved;
    if (token == "up") return UITouchPhase::Ended;
    if (token == "cancel") return UITouchPhase::Cancelled;
    return std::nullopt;
}

// The words are views into the line, valid only while the text behind it lives.
std::vector<std::string_view> splitWords(std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        // Blanks at the end of a line leave start at line.size(); without this test they would add
        // an empty word and upset the count of five.
        if (i > start) words.push_back(line.substr(start, i - start));
    }
    return words;
}

// Stream output drops trailing zeros, so a message says "1.5" where std::to_string would give
// "1.500000".
std::string formatSeconds(double seconds) {
    std::ostringstream out;
    out << seconds;
    return out.str();
}

// The script's player: the touches of the fingers that are down, in the
// order they went down.
struct Player {
    // Held weakly, so that a waiting task can tell when the view or the window is gone; deliver
    // then does nothing.
    std::weak_ptr<UIView> view;
    std::weak_ptr<UIWindow> window;
    std::unique_ptr<UITouchFeed> feed;

    void deliver(const UITouchScript::Event& event) {
        auto target = view.lock();
        auto root = window.lock();
        if (!target || !root) return;
        // Points are converted at delivery, not when play starts, so a view that has moved since
        // an earlier event gets the touch at its present place.
        std::vector<UITouchFeed::Change> changes;
        for (const auto& change : event.changes)
            changes.push_back({change.finger, target->convertPoint(change.point, root.get())});
        feed->deliver(event.phase, changes);
    }
};

} // namespace

std::optional<UITouchScript> UITouchScript::parse(std::string_view text,
                                                  const std::string& fileName, Error* error) {
    int lineNumber = 0;
    // Reads lineNumber by reference, so the message carries the line reached at the moment of
    // failure. With a null error the message is dropped and the result is still empty.
    auto fail = [&](const std::string& message) -> std::optional<UITouchScript> {
        if (error)
            *error = Error{kUITouchScriptErrorDomain, 1,
                           fileName + ":" + std::to_string(lineNumber) + ": " + message, ""};
        return std::nullopt;
    };

    UITouchScript script;
    std::map<int, int> downAtLine; // fingers that are down, with the line they went down on
    double lastTime = 0;
    std::size_t position = 0;
    while (position < text.size()) {
        std::size_t end = text.find('\n', position);
        // A last line without a newline still counts; position then becomes size + 1, which ends
        // the loop.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++lineNumber;
        if (std::size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        // With CRLF line ends the \r would stick to the y word, since splitWords parts only at
        // spaces and tabs, and parseNumber would refuse it.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> words = splitWords(line);
        if (words.empty()) continue;
        if (words.size() != 5)
            return fail("expected \"<seconds> <finger> down|move|up|cancel <x> <y>\"");

        std::optional<double> time = parseNumber(words[0]);
        if (!time || *time < 0) return fail("bad time \"" + std::string(words[0]) + "\"");
        std::optional<int> finger = parseFinger(words[1]);
        if (!finger) return fail("bad finger \"" + std::string(words[1]) + "\"");
        std::optional<UITouchPhase> phase = parsePhase(words[2]);
        if (!phase)
            return fail("unknown change \"" + std::string(words[2]) +
                        "\" (down, move, up or cancel)");
        std::optional<double> x = parseNumber(words[3]);
        std::optional<double> y = parseNumber(words[4]);
        if (!x || !y)
            return fail("bad point \"" + std::string(words[3]) + " " + std::string(words[4]) + "\"");

        // Equal times pass, since changes at one moment share a time.
        if (*time < lastTime)
            return fail("time goes back (" + formatSeconds(*time) + " after " +
                        formatSeconds(lastTime) + ")");
        lastTime = *time;
        std::string fingerName = "finger " + std::to_string(*finger);
        bool isDown = downAtLine.contains(*finger);
        if (*phase == UITouchPhase::Began) {
            if (isDown)
                return fail(fingerName + " goes down twice (down since line " +
                            std::to_string(downAtLine[*finger]) + ")");
            downAtLine[*finger] = lineNumber;
        } else {
            if (!isDown) return fail(fingerName + " is not down");
            // A lift or a cancel frees the number, so the same finger may go down again later.
            if (*phase != UITouchPhase::Moved) downAtLine.erase(*finger);
        }

        Change change{*finger, {*x, *y}};
        // Lines "0.1 0 move" and "0.1 1 move" (points left out) make one event with two changes. A
        // further "0.1 0 move" starts a new event, because finger 0 is already in the last one and
        // both of its positions must be kept in order.
        bool joins = !script.events_.empty() && script.events_.back().time == *time &&
                     script.events_.back().phase == *phase &&
                     std::none_of(script.events_.back().changes.begin(),
                                  script.events_.back().changes.end(),
                                  [&](const Change& c) { return c.finger == *finger; });
        if (joins)
            script.events_.back().changes.push_back(change);
        else
            script.events_.push_back({*time, *phase, {change}, lineNumber});
    }
    if (!downAtLine.empty()) {
        // The map is sorted by finger, so the lowest number still down is the one named.
        auto [finger, line] = *downAtLine.begin();
        return fail("finger " + std::to_string(finger) + " is still down at the end (down since line " +
                    std::to_string(line) + ")");
    }
    return script;
}

std::optional<UITouchScript> UITouchScript::load(const std::filesystem::path& path, Error* error) {
    std::optional<std::string> text = fs::readFile(path, error);
    if (!text) return std::nullopt;
    return parse(*text, path.string(), error);
}

MaybeError UITouchScript::play(UIView& view) const {
    UIWindow* window = view.window();
    if (!window)
        return Error{kUITouchScriptErrorDomain, 2, "cannot play touches: the view is in no window",
                     ""};
    auto player = std::make_shared<Player>();
    // weak_from_this gives an empty pointer for a view that no shared_ptr owns, and deliver would
    // then skip every event; shared_from_this throws for such a window.
    player->view = view.weak_from_this();
    player->window = std::static_pointer_cast<UIWindow>(window->shared_from_this());
    player->feed = std::make_unique<UITouchFeed>(player->window.lock());
    RunLoop& loop = RunLoop::main();
    for (const Event& event : events_) {
        // Each task owns a share of the player and a copy of its event, so neither has to outlive
        // this call by other means.
        loop.postAfter(durationFromSeconds(event.time),
                       [player, event] { player->deliver(event); });
    }
    loop.runFor(durationFromSeconds(duration()));
    return std::nullopt;
}

} // namespace vantle
