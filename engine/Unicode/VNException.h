#pragma once
// The engine's exception family, and how the engine deals with failure:
// - A failure throws one of these through VN_THROW, which records the raising
//   file and line. The facade catches nothing; the keyboard side's bridge
//   turns what reaches it into an error object or a logged message.
// - Inside the engine a failure is caught only where it has a fallback of its
//   own (malformed grammar rules leave the built-in ones, a setting of the
//   wrong kind ends the reading of the settings), or to undo a half-made step
//   and rethrow. A fallback always says why, through vnLog (VNLog.h).
// - Diagnostics go through vnLog, never straight to a stream. Text that may
//   quote what the user typed is logged only while the typing controller's
//   debug output is on.
// - Invariants of the engine's own code are VN_ASSERTs (VNAssert.h), checked
//   in the sanitizer build.

#include <cstdarg>
#include <exception>
#include <string>

namespace Vantle {

class Exception : public std::exception {
public:
    Exception() = default;
    ~Exception() override = default;
    const char* what() const noexcept override { return description_.c_str(); }

    void init(const std::string& message, const std::string& file, int line);

    const std::string& message() const { return message_; }
    const std::string& backtrace() const { return backtrace_; }
    const std::string& file() const { return file_; }
    int line() const { return line_; }

private:
    std::string message_;
    std::string backtrace_;
    std::string file_;
    std::string description_;
    int line_ = 0;
};

#define VANTLE_DECLARE_EXCEPTION(Name)                                                            \
    class Name : public Exception {                                                               \
    public:                                                                                       \
        Name(const std::string& message, const std::string& file, int line) {                     \
            init(message, file, line);                                                            \
        }                                                                                         \
    };

VANTLE_DECLARE_EXCEPTION(PlainException)
VANTLE_DECLARE_EXCEPTION(IOError)
VANTLE_DECLARE_EXCEPTION(FileException)
VANTLE_DECLARE_EXCEPTION(InvalidArguments)
VANTLE_DECLARE_EXCEPTION(UnicodeConversionError)
VANTLE_DECLARE_EXCEPTION(TBCursorIntegrityError)

#undef VANTLE_DECLARE_EXCEPTION

// Formats a message printf-style (cut to 49999 bytes) and builds a T from it.
// Falls back to fixed messages when formatting or construction fails, so the
// caller always gets an exception of the requested type.
std::string formatExceptionMessage(const char* format, va_list args);

template <typename T>
T vaGenerateException(const char* file, int line, const char* format, ...)
    __attribute__((format(printf, 3, 4)));

template <typename T>
T vaGenerateException(const char* file, int line, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string message = formatExceptionMessage(format, args);
    va_end(args);
    try {
        return T(message, file ? file : "", line);
    } catch (const std::exception&) {
        return T("Problem creating exception (B).", file ? file : "", line);
    }
}

} // namespace Vantle

// Returns a newly malloc'ed, NUL-terminated backtrace text or null; the
// exception copies and frees it. Replaceable: the built-in one returns "".
extern "C" char* (*vn_backtrace)();

#define VN_THROW(Type, ...)                                                                       \
    throw ::Vantle::vaGenerateException<::Vantle::Type>(__FILE__, __LINE__, __VA_ARGS__)
