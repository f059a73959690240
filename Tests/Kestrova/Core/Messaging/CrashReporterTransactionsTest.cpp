/*
 * Installs a CrashReporter that writes to an in-memory sink, runs one completed and one failed
 * transaction through CrashReporterTransactions, and checks the records that arrive.
 */
#include <gtest/gtest.h>

#include "Kestrova/Core/Messaging/CrashReporterTransactions.h"
#include "Platform/Analytics/CrashReporter.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"

using nlohmann::json;

TEST(CrashReporterTransactions, ReachTheAppsCrashReporterWithTheStatusOrTheError) {
    auto sink = std::make_shared<platform::testing::MemoryRecordSink>();
    platform::testing::setSharedCrashReporter(platform::CrashReporter::create(sink));
    // Clearing the shared object makes shared() supply its own implementation rather than a spy
    // set by another test.
    CrashReporterTransactions::setShared(nullptr);
    auto transactions = CrashReporterTransactions::shared();
    ASSERT_TRUE(transactions);

    auto login = transactions->beginTransaction("Log In");
    auto signUp = transactions->beginTransaction("Sign Up");
    transactions->endTransaction(login, 0);
    transactions->failTransaction(signUp,
                                  platform::Error{platform::URLErrorDomain, -1005, "The network connection was lost."});
    // The test still holds the sink, so its records stay readable after the reporter is removed.
    platform::testing::setSharedCrashReporter(nullptr);

    auto records = sink->records();
    // Two begins come first, so record 2 is the end of the login and record 3 the failure of the
    // sign-up.
    ASSERT_EQ(records.size(), 4u);
    EXPECT_EQ(records[0]["name"], "Log In");
    EXPECT_FALSE(records[0].contains("extraData"));
    EXPECT_EQ(records[2]["id"], login);
    EXPECT_EQ(records[2]["extraData"], (json{{"statusCode", "0"}}));
    EXPECT_EQ(records[3]["name"], "Sign Up");
    EXPECT_EQ(records[3]["extraData"],
              (json{{"errorDescription", "The network connection was lost."}, {"errorCode", "-1005"}}));
}
