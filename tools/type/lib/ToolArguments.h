#pragma once
// Command-line reading shared by the typing tools: options with values,
// numbers checked whole, and one way of refusing bad input (the message and
// the usage on standard error, exit status 2).

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "VNPrintable.h"

namespace vantle::tools {

class ToolArguments {
public:
    ToolArguments(const char* tool, const char* usage, int argc, char** argv)
        : tool_(tool), usage_(usage), argc_(argc), argv_(argv) {}

    // Moves to the next argument; false after the last.
    bool next() {
        if (++index_ >= argc_) return false;
        arg_ = argv_[index_];
        if (arg_ == "-h" || arg_ == "--help") {
            std::cout << usage_;
            std::exit(0);
        }
        return true;
    }
    const std::string& arg() const { return arg_; }

    // The value that follows the current option.
    std::string value() {
        if (index_ + 1 >= argc_) fail(arg_ + " needs a value");
        return argv_[++index_];
    }
    template <typename T> T number() {
        const std::string option = arg_;
        const std::string text = value();
        T result{};
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), result);
        if (ec != std::errc() || end != text.data() + text.size())
            fail(option + " needs a number, not \"" + text + "\"");
        return result;
    }
    // A tap-noise level in key widths.
    double noiseLevel(const std::string& text) {
        double k = -1;
        auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), k);
        if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(k) || k < 0 ||
            k > 10)
            fail("noise levels are numbers of key widths from 0 to 10, not \"" + text + "\"");
        return k;
    }

    [[noreturn]] void fail(const std::string& message) const {
        std::cerr << tool_ << ": " << vnPrintable(message) << "\n" << usage_;
        std::exit(2);
    }

private:
    const char* tool_;
    const char* usage_;
    int argc_;
    char** argv_;
    int index_ = 0;
    std::string arg_;
};

} // namespace vantle::tools
