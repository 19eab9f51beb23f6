#include <LogCapture.h>

// Every test here ends by looking through what was logged.
static const bool kLogCaptureInstalled = vantle::test::LogCapture::installForEveryTest();
