/*
 * Checks the text and fields of exceptions made by vaGenerateException and VN_THROW, then the
 * language setting and the clock. The backtrace hook and the language are global, so the tests
 * that change them put them back. The exact what() text in the first test relies on no hook being
 * installed, since a hook adds a line.
 */
#include "VNException.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "VNBuildInfo.h"
#include "VNLocale.h"

namespace {

TEST(VNException, DescriptionCarriesPlaceMessageAndVersion) {
    auto e = Vantle::vaGenerateException<Vantle::IOError>("f", 24, "bad %s %d", "value", 7);
    EXPECT_EQ(e.message(), "bad value 7");
    EXPECT_EQ(e.file(), "f");
    EXPECT_EQ(e.line(), 24);
    std::string expected = std::string("<f:24> bad value 7\n\nVersion: ") + vantleSDKBuildGitShortHash +
                           "-" + vantleSDKBuildUser + "@" + vantleSDKBuildDate + "\n";
    EXPECT_EQ(std::string(e.what()), expected);
}

TEST(VNException, NullFormatAndLongMessages) {
    auto e = Vantle::vaGenerateException<Vantle::InvalidArguments>("f", 1, nullptr);
    EXPECT_EQ(e.message(), "<NULL>");
    std::string longText(60000, 'x');
    auto cut = Vantle::vaGenerateException<Vantle::PlainException>("f", 1, "%s", longText.c_str());
    // 60000 characters are cut to 49999, what a buffer of 50000 holds besides its terminating
    // zero.
    EXPECT_EQ(cut.message().size(), 49999u);
}

TEST(VNException, ThrowMacroRecordsFileAndLineAndDerivesFromStdException) {
    // VN_THROW must stay exactly two lines below this one, or the recorded line no longer matches.
    int line = __LINE__ + 2;
    try {
        VN_THROW(FileException, "cannot open %s", "x");
    } catch (const std::exception& e) {
        auto& engine = dynamic_cast<const Vantle::FileException&>(e);
        EXPECT_EQ(engine.line(), line);
        EXPECT_NE(engine.file().find("VNExceptionTest.cpp"), std::string::npos);
        EXPECT_EQ(engine.message(), "cannot open x");
    }
}

char* fixedTrace() { return strdup("frame 1"); }
char* noTrace() { return nullptr; }

TEST(VNException, BacktraceHook) {
    auto saved = vn_backtrace;
    vn_backtrace = fixedTrace;
    auto with = Vantle::vaGenerateException<Vantle::PlainException>("f", 1, "m");
    vn_backtrace = noTrace;
    auto without = Vantle::vaGenerateException<Vantle::PlainException>("f", 1, "m");
    // The trace is taken while the exception is built, so the hook can be restored before the
    // results are read.
    vn_backtrace = saved;
    EXPECT_EQ(with.backtrace(), "frame 1");
    EXPECT_EQ(without.backtrace(), "<UNAVAILABLE>");
    EXPECT_NE(std::string(without.what()).find("\n<UNAVAILABLE>"), std::string::npos);
}

TEST(VNLocale, LanguageIsSetOncePerEngine) {
    VNLocale::resetLang();
    EXPECT_EQ(VNLocale::lang(), "en-US");
    VNLocale::setLang("de-DE");
    try {
        // Even the value already set is refused: the rule is one call, not one language.
        VNLocale::setLang("de-DE");
        FAIL() << "second setLang must raise";
    } catch (const Vantle::PlainException& e) {
        EXPECT_EQ(e.message(), "Cannot change the language after setting it.");
    }
    EXPECT_EQ(VNLocale::lang(), "de-DE");
    VNLocale::resetLang();
    EXPECT_EQ(VNLocale::lang(), "en-US");
    VNLocale::setLang("fr-FR"); // the lock was released by the failed call
    EXPECT_EQ(VNLocale::lang(), "fr-FR");
    VNLocale::resetLang();
}

TEST(VNLocale, ClockIsWallTimeInSeconds) {
    double now = vn_get_time();
    // 1.7e9 seconds after 1970 falls in November 2023, so a clock counting from system start would
    // fail here.
    EXPECT_GT(now, 1.7e9);
    EXPECT_LE(now, vn_get_time());
}

} // namespace
