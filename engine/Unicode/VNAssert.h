#pragma once
// Invariants of the engine's own code: an index inside its vector, a cursor
// where the caller promised it. They are checked where VANTLE_ASSERTS is on
// (the sanitizer build) and compiled out elsewhere, so the measured build
// pays nothing for them. A failed one logs the condition with its file and
// line and aborts: the state it guards is already wrong, and going on would
// only fail later and less clearly. Failures of input from outside are not
// invariants; they throw (VNException.h).

#if defined(VANTLE_ASSERTS) && VANTLE_ASSERTS
#define VN_ASSERT(condition)                                                                       \
    ((condition) ? static_cast<void>(0) : ::vnAssertFailed(#condition, __FILE__, __LINE__))
#else
// Still compiled, so that what it names stays in use and type-checked.
#define VN_ASSERT(condition) static_cast<void>(sizeof((condition) ? 1 : 0))
#endif

[[noreturn]] void vnAssertFailed(const char* condition, const char* file, int line);
