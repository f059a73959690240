/*
 * Drives an analytics tracker and checks the JSON records it hands to its sink. Most tests use a
 * sink that keeps the records in memory. The last two write through the file sink and read the
 * lines back once the run loop has done the writing. The run loop's clock is set by hand, so times
 * and durations can be compared exactly. Tests that swap the process-wide tracker pass null at the
 * end, so their own tracker does not stay in place for later tests.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <set>
#include <thread>

#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using platform::AnalyticsTracker;
using platform::Date;
using platform::testing::MemoryRecordSink;
using testsupport::runLoop;

namespace {

// GoogleTest builds a new fixture object for each test, so records and running timed actions do
// not carry over from one test to the next.
class AnalyticsTrackerTest : public ::testing::Test {
protected:
    // Every expected time below derives from this value: after advance(5) a record must say
    // 1,700,000,005.
    void SetUp() override { runLoop().setNow(Date::fromTimeIntervalSince1970(1'700'000'000)); }
    std::shared_ptr<MemoryRecordSink> sink = std::make_shared<MemoryRecordSink>();
    // Must stay below sink: members are initialised in the order they are declared, and this
    // initialiser uses sink.
    std::shared_ptr<AnalyticsTracker> tracker = AnalyticsTracker::create(sink);
};

// A missing file gives an empty list, because the stream fails to open and the first getline
// already returns false. A newline at the end of the file adds no empty last line.
std::vector<std::string> readLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

}  // namespace

TEST_F(AnalyticsTrackerTest, RecordsEachHitWithItsKindNameDataAndTime) {
    const AnalyticsTracker::ContextData data = {{"prop12", "/Kestrova/App/Login"}, {"prop13", "Log In"}};
    tracker->trackState("/Kestrova/App/Login", data);
    tracker->trackAction("Log In", data);
    tracker->trackActionFromBackground("Refresh", {});
    tracker->collectLifecycleData({{"prop75", "Foreground"}});

    const auto records = sink->records();
    ASSERT_EQ(records.size(), 4u);
    // Comparing the whole object also proves that nothing else was recorded; an extra field would
    // make the two values unequal.
    EXPECT_EQ(records[0],
              (json{{"time", 1'700'000'000.0}, {"kind", "state"}, {"name", "/Kestrova/App/Login"}, {"data", data}}));
    EXPECT_EQ(records[1]["kind"], "action");
    EXPECT_EQ(records[1]["data"], json(data));
    // Empty data is still recorded, as an empty object, and the field is not left out.
    EXPECT_EQ(
        records[2],
        (json{{"time", 1'700'000'000.0}, {"kind", "backgroundAction"}, {"name", "Refresh"}, {"data", json::object()}}));
    // A lifecycle record has no name field, unlike the three hits before it.
    EXPECT_EQ(records[3],
              (json{{"time", 1'700'000'000.0}, {"kind", "lifecycle"}, {"data", {{"prop75", "Foreground"}}}}));
}

TEST_F(AnalyticsTrackerTest, TimedActionKeepsItsDataUntilItsEndStepRuns) {
    EXPECT_FALSE(tracker->trackingTimedActionExists("Scan"));
    tracker->trackTimedActionStart("Scan", {{"a", "1"}, {"b", "1"}});
    // An update merges into the stored data: {a:1, b:1} with {b:2} becomes {a:1, b:2}, which the
    // end step checks below.
    tracker->trackTimedActionUpdate("Scan", {{"b", "2"}});
    tracker->trackTimedActionUpdate("NotRunning", {{"x", "1"}});
    EXPECT_TRUE(tracker->trackingTimedActionExists("Scan"));
    runLoop().advance(5);

    // No real duration is negative, so a value still at -1 afterwards would show that the step
    // never ran.
    double seenInApp = -1, seenTotal = -1;
    // The step receives the data by reference before the record is made, so the "cc" entry it adds
    // appears in the end record.
    tracker->trackTimedActionEnd("Scan", [&](double inApp, double total, AnalyticsTracker::ContextData& data) {
        seenInApp = inApp;
        seenTotal = total;
        EXPECT_EQ(data, (AnalyticsTracker::ContextData{{"a", "1"}, {"b", "2"}}));
        data["cc"] = "USD";
        // The step may call back into the tracker without a deadlock.
        EXPECT_FALSE(tracker->trackingTimedActionExists("Scan"));
        // True lets the end record be written; the next test returns false and gets none.
        return true;
    });
    EXPECT_EQ(seenInApp, 5);
    EXPECT_EQ(seenTotal, 5);
    EXPECT_FALSE(tracker->trackingTimedActionExists("Scan"));

    const auto records = sink->records();
    // The three records are the start, the one valid update and the end.
    ASSERT_EQ(records.size(), 3u) << "an update of an action that is not running records nothing";
    EXPECT_EQ(records[1]["kind"], "timedActionUpdate");
    EXPECT_EQ(records[2], (json{{"time", 1'700'000'005.0},
                                {"kind", "timedActionEnd"},
                                {"name", "Scan"},
                                {"data", {{"a", "1"}, {"b", "2"}, {"cc", "USD"}}},
                                {"duration", 5.0}}));
}

TEST_F(AnalyticsTrackerTest, EndingAnActionThatIsNotRunningOrThatItsStepDeclinesRecordsNothing) {
    bool stepRan = false;
    // The assignment both sets the flag and returns true, so a step that was wrongly run would be
    // noticed.
    tracker->trackTimedActionEnd("Never", [&](double, double, auto&) { return stepRan = true; });
    EXPECT_FALSE(stepRan);

    tracker->trackTimedActionStart("Declined", {});
    // Declining drops only the record. The action itself is over, as the next line checks.
    tracker->trackTimedActionEnd("Declined", [](double, double, auto&) { return false; });
    EXPECT_FALSE(tracker->trackingTimedActionExists("Declined"));
    tracker->trackTimedActionStart("Plain", {{"k", "v"}});
    tracker->trackTimedActionEnd("Plain");

    const auto records = sink->records();
    // The three are the start of "Declined", the start of "Plain" and the end of "Plain". The end
    // of "Declined" and everything about "Never" are absent.
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[2]["kind"], "timedActionEnd");
    EXPECT_EQ(records[2]["data"], (json{{"k", "v"}}));
}

TEST_F(AnalyticsTrackerTest, ConfigurationNamesTheReportSuiteAndABadOneIsReported) {
    testsupport::TemporaryFolder folder;
    const auto good = folder.path() / "good.json", bad = folder.path() / "bad.json";
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the tracker reads it.
    std::ofstream(good) << R"({"reportSuite": "suite-from-settings"})";
    std::ofstream(bad) << "{not json";

    tracker->overrideConfigPath(good);
    tracker->trackState("Page", {});
    EXPECT_EQ(sink->records().back()["reportSuite"], "suite-from-settings");

    platform::testing::ConsoleCapture console;
    // Both files come after a good one, so this also proves that a failed load clears the earlier
    // report suite. Each failure must print one console line, hence two in total.
    for (const auto& file : {bad, folder.path() / "missing.json"}) {
        tracker->overrideConfigPath(file);
        EXPECT_EQ(tracker->reportSuite(), std::nullopt) << file;
    }
    EXPECT_EQ(console.lines().size(), 2u);
    tracker->trackState("Page", {});
    EXPECT_FALSE(sink->records().back().contains("reportSuite"));
}

TEST_F(AnalyticsTrackerTest, DebugLoggingEchoesRecordsOnTheConsoleOnlyWhileOn) {
    platform::testing::ConsoleCapture console;
    tracker->trackAction("Quiet", {});
    tracker->setDebugLogging(true);
    tracker->trackAction("Loud", {{"prop13", "Loud"}});
    tracker->setDebugLogging(false);
    tracker->trackAction("Quiet", {});
    ASSERT_EQ(console.lines().size(), 1u);
    EXPECT_NE(console.lines()[0].find("\"Loud\""), std::string::npos);
    // Debug logging affects only the console; the sink receives all three actions either way.
    EXPECT_EQ(sink->records().size(), 3u);
}

TEST(AnalyticsTracker, VisitorIdentifierIsMadeOnceAndKeptInItsFile) {
    testsupport::TemporaryFolder folder;
    const auto file = folder.path() / "nested" / "visitor";
    // The test does not create the "nested" folder, so the tracker has to. It also keeps no
    // pointer to this first tracker, so the second one has to get the identifier from the file.
    const auto first = AnalyticsTracker::create(std::make_shared<MemoryRecordSink>(), file)->visitorIdentifier();
    EXPECT_FALSE(first.empty());
    const auto again = AnalyticsTracker::create(std::make_shared<MemoryRecordSink>(), file);
    EXPECT_EQ(again->visitorIdentifier(), first);

    const auto inMemory = AnalyticsTracker::create(std::make_shared<MemoryRecordSink>());
    // Without a file the identifier still has to stay the same for as long as the tracker lives.
    EXPECT_EQ(inMemory->visitorIdentifier(), inMemory->visitorIdentifier());
    EXPECT_NE(inMemory->visitorIdentifier(), first);
}

TEST(AnalyticsTracker, TargetSessionIdentifierLastsOneRunAndIsNotTheVisitor) {
    testsupport::TemporaryFolder folder;
    const auto file = folder.path() / "visitor";
    const auto tracker = AnalyticsTracker::create(std::make_shared<MemoryRecordSink>(), file);
    const auto session = tracker->targetSessionIdentifier();
    EXPECT_FALSE(session.empty());
    EXPECT_EQ(tracker->targetSessionIdentifier(), session);
    EXPECT_NE(tracker->visitorIdentifier(), session);
    // A second tracker on the same file plays the part of the next run: the visitor carries over,
    // the session does not.
    const auto nextRun = AnalyticsTracker::create(std::make_shared<MemoryRecordSink>(), file);
    EXPECT_EQ(nextRun->visitorIdentifier(), tracker->visitorIdentifier());
    EXPECT_NE(nextRun->targetSessionIdentifier(), session);
}

TEST(AnalyticsTracker, SharedTrackerCanBeReplacedForTests) {
    auto sink = std::make_shared<MemoryRecordSink>();
    platform::testing::setSharedAnalyticsTracker(AnalyticsTracker::create(sink));
    AnalyticsTracker::shared().trackAction("Ok", {});
    platform::testing::setSharedAnalyticsTracker(nullptr);
    EXPECT_EQ(sink->records().size(), 1u);
    EXPECT_EQ(AnalyticsTracker::defaultFile().filename(), "analytics.jsonl");
}

// A worker may still hold the tracker it was handed when a test puts another in its place.
TEST(AnalyticsTracker, AReplacedSharedTrackerStaysUsableByWhoeverHoldsIt) {
    auto sink = std::make_shared<MemoryRecordSink>();
    platform::testing::setSharedAnalyticsTracker(AnalyticsTracker::create(sink));
    // This is a plain reference and owns nothing, so replacing the shared tracker must not destroy
    // the old one while callers may still use it.
    AnalyticsTracker& held = AnalyticsTracker::shared();
    platform::testing::setSharedAnalyticsTracker(AnalyticsTracker::create(std::make_shared<MemoryRecordSink>()));
    held.trackAction("Late", {});
    platform::testing::setSharedAnalyticsTracker(nullptr);
    EXPECT_EQ(sink->records().size(), 1u);
}

TEST(JsonLinesFileSink, LinesFromManyThreadsArriveWholeInAPrivateFile) {
    testsupport::TemporaryFolder folder;
    const auto file = folder.path() / "data" / "analytics.jsonl";
    auto tracker = AnalyticsTracker::create(platform::JsonLinesFileSink::create(file));
    // 8 threads with 50 actions each must give 400 lines.
    constexpr int threads = 8, perThread = 50;
    // A long value makes a torn or interleaved write visible as a broken line.
    const std::string padding(2000, 'x');
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            // Names run from "0-0" to "7-49" and none repeats, so the set of names below shows
            // whether a line was lost or written twice. The thread number is captured by value
            // because the loop changes it while the workers run.
            for (int i = 0; i < perThread; ++i)
                tracker->trackAction(std::to_string(t) + "-" + std::to_string(i), {{"padding", padding}});
        });
    // The workers use locals of this test by reference, so they have to end before it does.
    for (auto& worker : workers) worker.join();
    EXPECT_FALSE(std::filesystem::exists(file)) << "the caller never waits for the disk";
    // The queued lines are written here, on the run loop, after every caller has returned.
    runLoop().runUntilIdle();

    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), std::size_t(threads * perThread));
    std::set<std::string> names;
    for (const auto& line : lines) {
        // With exceptions turned off, a broken line parses to a discarded value, which is not an
        // object, so the next check reports it with the start of its text.
        const auto record = json::parse(line, nullptr, false);
        ASSERT_TRUE(record.is_object()) << line.substr(0, 80);
        EXPECT_EQ(record["data"]["padding"], padding);
        names.insert(record["name"].get<std::string>());
    }
    EXPECT_EQ(names.size(), lines.size());
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask removes the file type bits from st_mode. 0600 lets the owner read and write and
    // gives nobody else access.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST(JsonLinesFileSink, TextThatIsNotUtf8StillMakesAValidLine) {
    testsupport::TemporaryFolder folder;
    const auto file = folder.path() / "analytics.jsonl";
    // The byte 0xff never occurs in UTF-8, and nlohmann's dump throws on such text by default, so
    // the sink has to handle it for a line to appear at all. The space after \xff ends the escape;
    // without it the "b" would be read as another hex digit.
    platform::JsonLinesFileSink::create(file)->append(json{{"name", std::string("bad \xff byte")}});
    runLoop().runUntilIdle();
    const auto lines = readLines(file);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(json::parse(lines[0], nullptr, false).is_object());
}
