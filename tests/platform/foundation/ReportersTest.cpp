/*
 * Checks what the analytics, crash and log reporters keep of what they are given. The file-based
 * ones write below the fixture's home folder, and the tests read the files back line by line; the
 * others record in memory. The shared analytics sink and the log sink are global, so a test
 * installs its own before it reports anything.
 */
#include "FoundationTestSupport.h"

#include <Analytics.h>
#include <CrashReporter.h>
#include <Json.h>
#include <Log.h>

#include <gtest/gtest.h>

#include <sstream>

namespace vantle {
namespace {

using ReportersTest = test::FoundationTest;

// A final newline adds no empty entry, so the number of lines equals the number of records
// written.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST_F(ReportersTest, AnalyticsLinesAreOneJsonObjectEach) {
    JsonLinesAnalyticsSink sink(home / "logs" / "analytics.jsonl");
    sink.sendEvent("SR", "Keyboard Event", "com.vantle.event.swipedRight", 3);
    // The line break has to be escaped in the file; written as it is, it would split this record
    // and make five lines out of four.
    sink.sendNonFatalError("line one\nline two", "SomeClass");
    sink.sendScreenView("Menu");
    sink.sendEvent("Failed", "Language Download", "de-DE", std::nullopt);
    std::vector<std::string> records = lines(test::readFile(sink.file()));
    ASSERT_EQ(records.size(), 4u);
    std::optional<Value> event = json::parse(records[0]);
    ASSERT_TRUE(event);
    EXPECT_EQ(*event->find("category"), Value("SR"));
    EXPECT_EQ(*event->find("action"), Value("Keyboard Event"));
    EXPECT_EQ(*event->find("label"), Value("com.vantle.event.swipedRight"));
    EXPECT_EQ(*event->find("value"), Value(3));
    std::optional<Value> error = json::parse(records[1]);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error->find("description"), Value("line one\nline two"));
    EXPECT_EQ(*error->find("class"), Value("SomeClass"));
    EXPECT_EQ(*json::parse(records[2])->find("screen"), Value("Menu"));
    std::optional<Value> labelOnly = json::parse(records[3]);
    ASSERT_TRUE(labelOnly);
    EXPECT_EQ(*labelOnly->find("label"), Value("de-DE"));
    // A missing value leaves the key out altogether, instead of writing a null or a zero.
    EXPECT_EQ(labelOnly->find("value"), nullptr) << "an event without a value carries none";
}

TEST_F(ReportersTest, RecordingSinkKeepsEverything) {
    auto sink = std::make_shared<RecordingAnalyticsSink>();
    // The test keeps its own pointer to the sink, because the shared one is used here only for
    // sending.
    AnalyticsSink::setShared(sink);
    AnalyticsSink::shared()->sendEvent("c", "a", "l", 1);
    AnalyticsSink::shared()->sendNonFatalError("d", "K");
    ASSERT_EQ(sink->records().size(), 2u);
    EXPECT_EQ(sink->records()[0].label, "l");
    EXPECT_EQ(sink->records()[1].kind, AnalyticsRecord::Kind::NonFatalError);
    EXPECT_EQ(sink->records()[1].className, "K");
}

TEST_F(ReportersTest, BreadcrumbsAreSingleLinesAndOnlyTheRecentOnesAreKept) {
    FileCrashReporter reporter(home / "logs" / "breadcrumbs.log");
    reporter.leaveBreadcrumb("first\nsecond");
    // Five more than the reporter keeps in memory, so the oldest crumbs have to be dropped.
    for (std::size_t i = 0; i < FileCrashReporter::kKeptBreadcrumbs + 5; ++i)
        reporter.leaveBreadcrumb("crumb " + std::to_string(i));
    std::vector<std::string> written = lines(test::readFile(reporter.logFile()));
    // The file keeps everything: the first crumb plus kKeptBreadcrumbs + 5 from the loop. Only the
    // list in memory is cut.
    ASSERT_EQ(written.size(), FileCrashReporter::kKeptBreadcrumbs + 6);
    EXPECT_NE(written[0].find("first second"), std::string::npos);
    std::vector<std::string> recent = reporter.recentBreadcrumbs();
    ASSERT_EQ(recent.size(), FileCrashReporter::kKeptBreadcrumbs);
    // The loop counts from 0, so its last crumb has the number kKeptBreadcrumbs + 4.
    EXPECT_EQ(recent.back(), "crumb " + std::to_string(FileCrashReporter::kKeptBreadcrumbs + 4));
    reporter.setCustomKey("version", "1.0");
    EXPECT_EQ(reporter.customKeys().at("version"), "1.0");
}

TEST_F(ReportersTest, LogHonoursTheLevelAndTheInstalledSink) {
    std::vector<std::string> seen;
    setLogSink([&](LogLevel level, std::string_view category, std::string_view message) {
        // The arguments are views, so the text is copied into a string that can outlast the call.
        seen.push_back(std::string(logLevelName(level)) + " " + std::string(category) + " " +
                       std::string(message));
    });
    setLogLevel(LogLevel::Warning);
    log(LogLevel::Info, "x", "dropped");
    log(LogLevel::Error, "files", "kept");
    // Takes the lambda out before `seen`, which it holds by reference, goes out of scope.
    setLogSink({});
    EXPECT_EQ(seen, std::vector<std::string>{"error files kept"});
}

} // namespace
} // namespace vantle
