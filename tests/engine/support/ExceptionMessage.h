#pragma once
// The message of the engine exception of type E that body raises, or a
// marker text when it raises none.

#include <functional>
#include <string>

template <typename E> std::string exceptionMessage(const std::function<void()>& body) {
    try {
        body();
    } catch (const E& e) {
        return e.message();
    }
    return "(no exception)";
}
