#pragma once
// Everything the system logs during a test, checked when the test ends: no
// line may hold a text the test marked forbidden — the tokens, codes and
// secrets the fake peers hand out, and the marker words the fixtures hide in
// mails and posts. installForEveryTest() puts the check around every test of
// the program; tests register their own texts with forbid().

#include <Error.h>

#include <string>
#include <vector>

namespace vantle::test {

class LogCapture {
public:
    // Once per test program: captures from the start of each test (at the
    // debug level) and fails the test when a line holds a forbidden text.
    static bool installForEveryTest();

    static void forbid(const std::string& text);
    static std::vector<std::string> lines();
    // The forbidden texts the line holds.
    static std::vector<std::string> leaksIn(const std::string& text);
    // The same for an error a test received: no part of it may hold one.
    static std::vector<std::string> leaksIn(const Error& error);
};

} // namespace vantle::test
