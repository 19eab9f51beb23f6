#pragma once
// The engine's process-wide language tag, which case mapping follows. It is
// set once when a language pack loads and reset when that engine goes away.

#include <mutex>
#include <string>

class VNLocale {
public:
    static void setLang(const std::string& tag);
    static void resetLang();
    static std::string lang();

private:
    static std::mutex mutex_;
    static std::string tag_;
    static bool isSet_;
};

// Wall-clock time in seconds since 1970, microsecond resolution.
double vn_get_time();
