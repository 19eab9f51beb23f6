#pragma once
// Text from outside (a pack's member names, a source file's lines, a user's
// arguments) made safe to show in a message: control characters and bytes
// that are not UTF-8 are written as escapes, so such text can neither drive
// the terminal nor forge lines of its own.

#include <string>
#include <string_view>

// "\n", "\r" and "\t" become those two-character escapes, other C0 and C1
// controls and DEL "\xNN" (C1 by their code point), and each byte of
// malformed UTF-8 "\xNN". Line feeds are kept when keepLineBreaks is set,
// for messages that are several lines by design.
std::string vnPrintable(std::string_view utf8, bool keepLineBreaks = false);
