#include "AppScript.h"

#include "VantleAppHost.h"

#include <FileSystem.h>
#include <Paths.h>

#include <charconv>
#include <cmath>

namespace vantle {

std::optional<std::vector<std::string>> AppScript::split(std::string_view line, std::string* why) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
        if (i >= line.size() || line[i] == '#') break;
        if (line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string_view::npos) {
                if (why) *why = "a quote is not closed";
                return std::nullopt;
            }
            words.emplace_back(line.substr(i + 1, close - i - 1));
            i = close + 1;
            if (i < line.size() && line[i] != ' ' && line[i] != '\t') {
                if (why) *why = "a quoted name runs into the next word";
                return std::nullopt;
            }
            continue;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
        words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

std::optional<double> AppScript::number(std::string_view word) {
    double value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<AppScript> AppScript::parse(std::string_view text, const std::string& fileName,
                                          Error* error) {
    AppScript script;
    script.fileName_ = fileName;
    int number = 0;
    auto fail = [&](const std::string& what) -> std::optional<AppScript> {
        if (error)
            *error = Error{"vantle.app.script", 1, fileName + ":" + std::to_string(number) + ": " + what,
                           ""};
        return std::nullopt;
    };
    bool appNeeded = false;
    std::size_t position = 0;
    while (position <= text.size()) {
        std::size_t end = text.find('\n', position);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(position, end - position);
        position = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::string why;
        std::optional<std::vector<std::string>> words = split(line, &why);
        if (!words) return fail(why);
        if (words->empty()) {
            if (end == text.size()) break;
            continue;
        }
        AppScriptLine parsed{number, words->front(), {words->begin() + 1, words->end()}};
        const auto& args = parsed.arguments;
        std::optional<VantleAppHost::CommandInfo> info = VantleAppHost::commandInfo(parsed.command);
        if (!info) return fail("unknown command \"" + parsed.command + "\"");
        if (args.size() < info->minimumArguments || args.size() > info->maximumArguments) {
            if (info->minimumArguments == info->maximumArguments)
                return fail("\"" + parsed.command + "\" takes " +
                            std::to_string(info->minimumArguments) + " argument" +
                            (info->minimumArguments == 1 ? "" : "s"));
            return fail("\"" + parsed.command + "\" takes " + std::to_string(info->minimumArguments) +
                        " to " + std::to_string(info->maximumArguments) + " arguments");
        }
        const std::string& c = parsed.command;
        if (c == "system") {
            if (args[0] == "add-keyboard") {
                if (args.size() != 1) return fail("\"system add-keyboard\" takes nothing more");
            } else if (args[0] == "input-mode") {
                if (args.size() != 2) return fail("\"system input-mode\" takes a keyboard or none");
            } else {
                return fail("\"system\" does add-keyboard or input-mode, not \"" + args[0] + "\"");
            }
        } else if (c == "launch") {
            if (script.launchIndex_) return fail("the app launches once");
            if (appNeeded) return fail("\"launch\" comes before the lines that need the app");
            script.launchIndex_ = script.lines_.size();
        } else if (c == "drag") {
            for (std::size_t i = 1; i < 4; ++i)
                if (!AppScript::number(args[i]))
                    return fail("\"" + args[i] + "\" is not a number");
            if (*AppScript::number(args[3]) < 0) return fail("a drag cannot take less than no time");
        } else if (c == "wait") {
            std::optional<double> seconds = AppScript::number(args[0]);
            if (!seconds || *seconds < 0) return fail("\"wait\" takes seconds (0 or more)");
        } else if (c == "size") {
            for (const auto& a : args) {
                std::optional<double> v = AppScript::number(a);
                if (!v || *v < 1 || *v > kLargestScreenSide)
                    return fail("\"size\" takes a width and a height from 1 to " +
                                std::to_string(static_cast<int>(kLargestScreenSide)));
            }
        } else if (c == "png") {
            if (!paths::isPlainName(args[0]))
                return fail("\"" + args[0] + "\" is no plain file name");
        }
        if (info->needsApp && !script.launchIndex_) appNeeded = true;
        script.lines_.push_back(std::move(parsed));
        if (end == text.size()) break;
    }
    return script;
}

std::optional<AppScript> AppScript::load(const std::filesystem::path& path, Error* error) {
    std::optional<std::string> text = fs::readFile(path, error);
    if (!text) {
        if (error) error->description = path.string() + ": " + error->description;
        return std::nullopt;
    }
    return parse(*text, path.string(), error);
}

} // namespace vantle
