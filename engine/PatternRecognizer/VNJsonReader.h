#pragma once
// The one reader of JSON that comes from outside the program: a language
// pack's settings and grammar, and the sources a pack is built from. It is
// jsoncpp's reader with a nesting limit that no real file comes near (the
// settings nest about six deep) but that keeps a hostile document from
// running the recursive reader, or the code that walks the parsed value, off
// the end of the stack. A document nested deeper is refused like any other
// that is not valid JSON.

#include <string>
#include <string_view>

#include <json/value.h>

class VNJsonReader {
public:
    // Values along a path from the top, the top one included.
    static constexpr int kMaxDepth = 64;

    enum class Mode {
        // As the engine reads a pack's settings: comments allowed (and kept
        // with the values), anything may stand at the top, trailing text is
        // ignored and a repeated key keeps its last value.
        Lenient,
        // As the pack tool checks a source: comments allowed, an object or
        // array at the top, nothing after it, no key twice.
        Strict,
    };

    // Parses text into out. False when it is not valid JSON or nests deeper
    // than kMaxDepth; errors then receives the reason, fit to follow a file's
    // name. Never throws.
    static bool parse(std::string_view text, Json::Value& out, std::string* errors = nullptr,
                      Mode mode = Mode::Lenient);
};
