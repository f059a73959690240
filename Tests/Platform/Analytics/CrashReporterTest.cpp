/*
 * Checks a crash reporter that writes its starts and its timed transactions as JSON records to a
 * sink, and the size-limited set of extra data that such a record can carry. A transaction is
 * opened with a name, gives back an identifier, and is closed once through that identifier by a
 * stop or a cancel. The run loop's clock is set by hand, so durations are exact. The test of the
 * shared reporter passes null at the end to take its own reporter out again.
 */
#include <gtest/gtest.h>

#include "Platform/Analytics/CrashReporter.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using platform::CrashReporter;
using platform::LimitedExtraData;
using platform::testing::MemoryRecordSink;
using testsupport::runLoop;

namespace {
class CrashReporterTest : public ::testing::Test {
protected:
    void SetUp() override { runLoop().setNow(platform::Date::fromTimeIntervalSince1970(1'000)); }
    std::shared_ptr<MemoryRecordSink> sink = std::make_shared<MemoryRecordSink>();
    std::shared_ptr<CrashReporter> reporter = CrashReporter::create(sink);
};

// The pairs are written key first, while setValue takes the value first, hence the swapped
// arguments. Its result is ignored, so an entry it refuses would simply be missing here.
LimitedExtraData extra(std::initializer_list<std::pair<std::string, std::string>> entries) {
    LimitedExtraData data;
    for (const auto& [key, value] : entries) data.setValue(value, key);
    return data;
}
}  // namespace

TEST_F(CrashReporterTest, StartRecordsOptionsAndWhetherAKeyCameButNeverTheKey) {
    platform::testing::ConsoleCapture console;
    EXPECT_FALSE(reporter->isStarted());
    reporter->start("0123abcd", {.consoleLogging = true, .uploadOnlyOverWiFi = true});
    // A second start replaces the options as a whole: console logging, on a moment ago, is back at
    // its default of off.
    reporter->start(std::nullopt);
    EXPECT_TRUE(reporter->isStarted());
    EXPECT_FALSE(reporter->options().consoleLogging);

    const auto records = sink->records();
    ASSERT_EQ(records.size(), 2u);
    // The record says only that a key was given. Since the whole object is compared, the key could
    // not hide in some other field either.
    EXPECT_EQ(records[0], (json{{"kind", "start"},
                                {"appKeyGiven", true},
                                {"consoleLogging", true},
                                {"uploadOnlyOverWiFi", true},
                                {"time", 1'000.0}}));
    EXPECT_EQ(records[1]["appKeyGiven"], false);
    ASSERT_EQ(console.lines().size(), 1u) << "console logging follows the options of each start";
    // The key must not leak through the console either, so each captured line is searched for it.
    for (const auto& line : console.lines()) EXPECT_EQ(line.find("0123abcd"), std::string::npos);
}

TEST_F(CrashReporterTest, TransactionsAreTimedAndCarryTheirExtraData) {
    const auto login = reporter->startTransaction("Log In");
    const auto signUp = reporter->startTransaction("Sign Up", extra({{"step", "1"}}));
    EXPECT_NE(login, signUp);
    // Both transactions are open at this point, so both get a duration of 2.5 and a closing time
    // of 1000 + 2.5 = 1002.5.
    runLoop().advance(2.5);
    EXPECT_TRUE(reporter->stopTransaction(login, extra({{"statusCode", "200"}})));
    EXPECT_TRUE(reporter->cancelTransaction(signUp, "user left"));

    const auto records = sink->records();
    ASSERT_EQ(records.size(), 4u);
    // With no extra data given the field is left out, where an empty object would make this
    // comparison fail.
    EXPECT_EQ(records[0], (json{{"kind", "transactionStart"}, {"name", "Log In"}, {"id", login}, {"time", 1'000.0}}));
    EXPECT_EQ(records[1]["extraData"], (json{{"step", "1"}}));
    EXPECT_EQ(records[2], (json{{"kind", "transactionStop"},
                                {"name", "Log In"},
                                {"id", login},
                                {"duration", 2.5},
                                {"extraData", {{"statusCode", "200"}}},
                                {"time", 1'002.5}}));
    // A cancel gives its reason and does not repeat the extra data from the start, although this
    // transaction was opened with a "step" entry.
    EXPECT_EQ(records[3], (json{{"kind", "transactionCancel"},
                                {"name", "Sign Up"},
                                {"id", signUp},
                                {"reason", "user left"},
                                {"duration", 2.5},
                                {"time", 1'002.5}}));
}

TEST_F(CrashReporterTest, UnknownOrFinishedTransactionsAreRefusedWithoutARecord) {
    const auto id = reporter->startTransaction("Forgot Password");
    EXPECT_TRUE(reporter->stopTransaction(id));
    // The first stop uses up the identifier, so a second stop and a late cancel are both refused.
    EXPECT_FALSE(reporter->stopTransaction(id));
    EXPECT_FALSE(reporter->cancelTransaction(id, "late"));
    EXPECT_FALSE(reporter->stopTransaction("no such id", extra({{"errorCode", "-1009"}})));
    EXPECT_FALSE(reporter->stopTransaction(""));
    const auto records = sink->records();
    // Only the start and the one accepted stop are recorded; the four refused calls leave nothing.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_FALSE(records[1].contains("extraData")) << "a stop without extra data records none";
}

// A worker may still hold the reporter it was handed when a test puts another in its place.
TEST(CrashReporterShared, AReplacedReporterStaysUsableByWhoeverHoldsIt) {
    auto sink = std::make_shared<MemoryRecordSink>();
    platform::testing::setSharedCrashReporter(CrashReporter::create(sink));
    // A reference does not keep the reporter alive, so the setter must not destroy the one it
    // replaces. Both the start and the stop below go through the old one.
    CrashReporter& held = CrashReporter::shared();
    platform::testing::setSharedCrashReporter(CrashReporter::create(std::make_shared<MemoryRecordSink>()));
    EXPECT_TRUE(held.stopTransaction(held.startTransaction("Late")));
    platform::testing::setSharedCrashReporter(nullptr);
    EXPECT_FALSE(sink->records().empty());
}

TEST(LimitedExtraData, RefusesEmptyKeysAndNewKeysBeyondItsLimit) {
    LimitedExtraData data;
    EXPECT_FALSE(data.setValue("v", ""));
    // Only the key must not be empty; an empty value is stored like any other.
    EXPECT_TRUE(data.setValue("", "emptyValue"));
    EXPECT_TRUE(data.values().at("emptyValue").empty());
    // Starts again from nothing, otherwise the entry above would take one of the places that the
    // loop fills.
    data = {};
    for (std::size_t i = 0; i < LimitedExtraData::maximumEntries; ++i)
        EXPECT_TRUE(data.setValue("v", "key" + std::to_string(i)));
    EXPECT_FALSE(data.setValue("v", "one too many"));
    // At the limit a key that is already present can still be set, because replacing its value
    // adds no entry. The size checked next stays at the maximum.
    EXPECT_TRUE(data.setValue("replaced", "key0"));
    EXPECT_EQ(data.values().size(), LimitedExtraData::maximumEntries);
    EXPECT_EQ(data.values().at("key0"), "replaced");
}
