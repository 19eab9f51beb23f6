#pragma once
// The keyboard's breadcrumbs: "<function> line <n> $ <text>" in the crash
// reporter's log. Breadcrumbs describe states, never typed text.

#include <CrashReporter.h>

#include <string>
#include <string_view>

namespace vantle {

inline void leaveKeyboardBreadcrumb(const char* function, int line, std::string_view text) {
    CrashReporter::shared()->leaveBreadcrumb(std::string(function) + " line " +
                                             std::to_string(line) + " $ " + std::string(text));
}

} // namespace vantle

#define VANTLE_KEYBOARD_BREADCRUMB(text) \
    ::vantle::leaveKeyboardBreadcrumb(__PRETTY_FUNCTION__, __LINE__, (text))
