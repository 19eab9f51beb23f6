#include "VNJsonReader.h"

#include <memory>
#include <string>

#include <json/reader.h>

namespace {

// jsoncpp reports each error as "* Line 3, Column 7\n  Missing ','\n"; a
// message that follows a file's name reads better on one line.
std::string oneLine(const std::string& report) {
    std::string out;
    size_t start = 0;
    while (start < report.size()) {
        size_t end = report.find('\n', start);
        if (end == std::string::npos) end = report.size();
        std::string line = report.substr(start, end - start);
        start = end + 1;
        const bool header = line.rfind("* ", 0) == 0;
        size_t text = line.find_first_not_of(header ? "* " : " ");
        if (text == std::string::npos) continue;
        if (!out.empty()) out += header ? "; " : ": ";
        out += line.substr(text);
    }
    return out.empty() ? "not valid JSON" : out;
}

} // namespace

bool VNJsonReader::parse(std::string_view text, Json::Value& out, std::string* errors, Mode mode) {
    Json::CharReaderBuilder builder;
    if (mode == Mode::Strict) Json::CharReaderBuilder::strictMode(&builder.settings_);
    builder["allowComments"] = true;
    builder["collectComments"] = true;
    // Counted in values along a path from the top: a number inside 63 arrays
    // stands 64 deep.
    builder["stackLimit"] = kMaxDepth;
    std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
    std::string problem;
    bool parsed = false;
    try {
        parsed = reader->parse(text.data(), text.data() + text.size(), &out, &problem);
    } catch (const std::exception&) {
        // jsoncpp throws, rather than failing, when the nesting passes its
        // limit; nothing else in it throws on bad input.
        problem = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    }
    if (!parsed) {
        out = Json::Value();
        if (errors) *errors = oneLine(problem);
    }
    return parsed;
}
