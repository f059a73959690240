/*
 * Checks the data and transactions that the crash report helper hands to its reporter, and the
 * model that picks a reporting key for an environment type. Transactions are read back as records
 * from an in-memory sink, with time moved by hand through the test run loop. The model is tested
 * first on JSON built in place and then on property lists written to a temporary folder, where its
 * default key comes from a second file.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Analytics/AnalyticsModel.h"
#include "Kestrova/Core/Analytics/CrashReportHelper.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;

namespace {

// Status and error are independent, and an absent one leaves its keys out. Numbers are sent as
// decimal text, and a status of 0 counts as given. The error's domain, "QK", does not appear.
TEST(CrashReportHelper, ExtraDataHoldsOnlyTheStatusAndTheErrorGiven) {
    auto& helper = CrashReportHelper::sharedInstance();
    platform::Error error{"QK", 1000014, "Incorrect user name or password"};
    EXPECT_EQ(
        helper.limitedExtraData(5, error).values(),
        (std::map<std::string, std::string>{
            {"statusCode", "5"}, {"errorDescription", "Incorrect user name or password"}, {"errorCode", "1000014"}}));
    EXPECT_EQ(helper.limitedExtraData(0, std::nullopt).values(),
              (std::map<std::string, std::string>{{"statusCode", "0"}}));
    EXPECT_EQ(helper.limitedExtraData(std::nullopt, error).values().size(), 2u);
    EXPECT_TRUE(helper.limitedExtraData(std::nullopt, std::nullopt).empty());
}

TEST(CrashReportHelper, TransactionsReachTheReporter) {
    auto sink = std::make_shared<platform::testing::MemoryRecordSink>();
    // Has to be in place before the first transaction starts, or the sink would not see that
    // start.
    platform::testing::setSharedCrashReporter(platform::CrashReporter::create(sink));
    auto& helper = CrashReportHelper::sharedInstance();
    auto login = helper.startTransaction("Log In", std::nullopt);
    // Advances the run loop's time by two seconds between start and stop, which gives the exact
    // duration of 2.0 checked below.
    testsupport::runLoop().advance(2);
    helper.stopTransaction(login, helper.limitedExtraData(200, std::nullopt));
    auto reset = helper.startTransaction("Reset Password", std::nullopt);
    helper.cancelTransaction(reset, "left the screen");
    platform::testing::setSharedCrashReporter(nullptr);

    auto records = sink->records();
    // Start, stop, start, cancel, in call order. The assertion ends the test before the indexing
    // below could run past the end.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["kind"], "transactionStart");
    EXPECT_EQ(records[0]["name"], "Log In");
    EXPECT_FALSE(records[0].contains("extraData"));
    EXPECT_EQ(records[1]["kind"], "transactionStop");
    EXPECT_EQ(records[1]["extraData"], (json{{"statusCode", "200"}}));
    EXPECT_EQ(records[1]["duration"], 2.0);
    EXPECT_EQ(records[3]["kind"], "transactionCancel");
    EXPECT_EQ(records[3]["reason"], "left the screen");
}

// A null argument leaves the key out entirely, which is a different case from an empty string.
json entry(const char* type, const char* key) {
    json value = json::object();
    if (type) value["environmentType"] = type;
    if (key) value["crashReportUserKey"] = key;
    return value;
}

// For QA the lookup passes over the untyped entry and the one without a key, then takes "qa-first"
// ahead of "qa-second". Prod has an entry whose key is empty, which counts as having none, so it
// falls back to the default just as DEV does with no entry.
TEST(AnalyticsModel, TheFirstEntryWithAKeyForTheTypeWinsAndTheDefaultCovers) {
    auto decoded = AnalyticsModel::decode(
        json{{"Environment", json::array({entry(nullptr, "untyped"), entry("QA", nullptr), entry("QA", "qa-first"),
                                          entry("QA", "qa-second"), entry("Prod", "")})},
             {"Other", 1}});
    ASSERT_TRUE(decoded) << decoded.error().description();
    // The decoded JSON carries no default key, so it is set by hand. The empty model further down
    // leaves it unset and answers with an empty string.
    decoded->crashReportDefaultKey = "default-setting";
    EXPECT_EQ(decoded->getCrashReportUserKey(EnvironmentTypes::QA), "qa-first");
    EXPECT_EQ(decoded->getCrashReportUserKey(EnvironmentTypes::Prod), "default-setting");
    EXPECT_EQ(decoded->getCrashReportUserKey(EnvironmentTypes::DEV), "default-setting");

    auto empty = AnalyticsModel::decode(json{{"Environment", json::array()}});
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->getCrashReportUserKey(EnvironmentTypes::QA), "");

    // One unknown type, "Staging", rejects the whole list even though a valid QA entry stands
    // beside it. A missing or non-array "Environment" fails as well.
    EXPECT_FALSE(AnalyticsModel::decode(json{{"Environment", json::array({entry("QA", "k"), entry("Staging", "k")})}}));
    EXPECT_FALSE(AnalyticsModel::decode(json::object()));
    EXPECT_FALSE(AnalyticsModel::decode(json{{"Environment", "QA"}}));
}

TEST(AnalyticsModel, ReadsThePackagesListAndItsDefaultKeySetting) {
    testsupport::TemporaryFolder folder;
    {
        // The streams live in an inner block so that they are closed, and their text is on disk,
        // before the bundle is read.
        std::ofstream plist(folder.path() / "Analytics.plist");
        plist
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>Environment</key><array>)"
               R"(<dict><key>environmentType</key><string>QA</string><key>crashReportUserKey</key><string>k1</string></dict>)"
               R"(</array></dict></plist>)";
        std::ofstream info(folder.path() / "Info.plist");
        info << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
                R"(<key>CrashReportDefaultKey</key><string>0a1b2c3d</string></dict></plist>)";
    }
    auto bundle = platform::Bundle::atPath(folder.path());
    ASSERT_TRUE(bundle);
    auto model = AnalyticsModel::getInstance(*bundle);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->getCrashReportUserKey(EnvironmentTypes::QA), "k1");
    // Mock has no entry in the list, so the key comes from CrashReportDefaultKey in Info.plist.
    EXPECT_EQ(model->getCrashReportUserKey(EnvironmentTypes::Mock), "0a1b2c3d");

    // With the list gone the same bundle must fail, which shows that the earlier result is not
    // reused.
    std::filesystem::remove(folder.path() / "Analytics.plist");
    EXPECT_FALSE(AnalyticsModel::getInstance(*bundle));
    EXPECT_TRUE(AnalyticsModel::getInstance()) << "the app's own list reads";
}

}  // namespace
