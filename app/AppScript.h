#pragma once
// The scripts that drive the app without a window, one command a line
// ("#" starts a comment; a name with spaces goes in double quotes):
//
//   system add-keyboard            the user adds the keyboard in the system settings
//   system input-mode ID|none      the current keyboard becomes ID, or none
//   launch                         the app starts (first of all when no line says so)
//   tap NAME                       a finger taps the view with that accessibility label
//   drag NAME DX DY S              a finger drags from that view's centre by DX, DY in S seconds
//   wait S                         time passes
//   background | activate          the app leaves the screen / becomes active
//   size W H                       the screen takes another size
//   png NAME                       a picture of the screen, NAME.png in the picture folder
//   state                          one JSON line on stdout (the tab, what is presented, the theme)
//
// The "system" lines may come before "launch"; the others need the app. A
// script is checked whole before anything runs; the first bad line is
// named with its file and number. Later screens add commands of their own
// (VantleAppHost::registerCommand), which the check then accepts.

#include <Error.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantle {

struct AppScriptLine {
    int number = 0;
    std::string command;
    std::vector<std::string> arguments;
};

class AppScript {
public:
    // A screen no larger than this either way (a picture of it must fit in memory).
    static constexpr double kLargestScreenSide = 4096;

    static std::optional<AppScript> parse(std::string_view text, const std::string& fileName,
                                          Error* error = nullptr);
    static std::optional<AppScript> load(const std::filesystem::path& path, Error* error = nullptr);

    const std::string& fileName() const { return fileName_; }
    const std::vector<AppScriptLine>& lines() const { return lines_; }
    // The index of the launch line; none when the app launches first.
    std::optional<std::size_t> launchIndex() const { return launchIndex_; }

    // A line's words, double quotes grouping; none (with the reason) for an
    // unterminated quote.
    static std::optional<std::vector<std::string>> split(std::string_view line, std::string* why);
    // A finite number (the whole word).
    static std::optional<double> number(std::string_view word);

private:
    std::string fileName_;
    std::vector<AppScriptLine> lines_;
    std::optional<std::size_t> launchIndex_;
};

} // namespace vantle
