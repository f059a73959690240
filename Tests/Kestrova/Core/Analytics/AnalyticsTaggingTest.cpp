/*
 * Drives the tagging helpers against a tracker that writes to an in-memory sink, then checks the
 * JSON records that arrive there. The fixture puts a fresh sink and tracker into the shared slot
 * before each test, so a call made through the static helpers ends up where the test can read it.
 * The application state is shared as well and feeds prop75, which makes the state set before a
 * call part of its expected result. Expected data is mostly built by laying a few keys over the
 * common set of app values.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Analytics/AppTrackingHelper.h"
#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Platform/UI/App/Application.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using Method = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
using Tags = SiteCatalystTaggingHelper::SiteCatalystTagsData;
using PageReference = SiteCatalystTaggingHelper::PageReference;

namespace {

// GoogleTest builds a new fixture object per test, so records do not carry over from one test to
// the next. The application object does carry over: some tests leave it in another state, which is
// why SetUp makes it active again.
class AnalyticsTaggingTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::setSharedAnalyticsTracker(tracker_);
        ui::Application::shared().becomeActive();
    }
    // Runs while sink_ and tracker_ still exist, so the shared slot gives up this test's tracker
    // before the fixture is destroyed.
    void TearDown() override { platform::testing::setSharedAnalyticsTracker(nullptr); }

    std::vector<json> records() const { return sink_->records(); }
    // With no records this is a null json. Indexing it with ["kind"] then yields null and fails
    // the comparison, while data() throws on it, which GoogleTest reports as a failure.
    json lastRecord() const {
        auto all = records();
        return all.empty() ? json() : all.back();
    }
    // at() throws when the record has no "data", and the conversion throws when a value is not a
    // string, so a number sent in place of its text would fail the test.
    static std::map<std::string, std::string> data(const json& record) {
        return record.at("data").get<std::map<std::string, std::string>>();
    }

    // Must stay declared above tracker_: members are initialised in declaration order, and
    // tracker_ is created from this sink.
    std::shared_ptr<platform::testing::MemoryRecordSink> sink_ =
        std::make_shared<platform::testing::MemoryRecordSink>();
    std::shared_ptr<platform::AnalyticsTracker> tracker_ = platform::AnalyticsTracker::create(sink_);
};

// The six values expected on a record sent through the helper while the app is active. prop75
// follows the application state, so tests that change the state have to override it.
const std::map<std::string, std::string> fixedValues = {
    {"cc", "USD"},
    {"ch", "Kestrova Mobile App"},
    {"server", "corvanekestrova"},
    {"prop75", "Foreground"},
    {"prop70", "app:corvanekestrova"},
    {"eVar90", "app:corvanekestrova"},
};

// Takes base by value, so fixedValues stays unchanged. On a shared key the entry from more wins:
// {"prop75", "Background"} replaces "Foreground".
std::map<std::string, std::string> plus(std::map<std::string, std::string> base,
                                        const std::map<std::string, std::string>& more) {
    for (const auto& [key, value] : more) base[key] = value;
    return base;
}

// Pairs a helper method with the record kind it must produce. Only the page view adds eVar3,
// filled with the page name; the other three kinds carry the fixed values alone.
TEST_F(AnalyticsTaggingTest, EachMethodReachesItsTrackerOperationWithTheCompletedData) {
    struct Case {
        Method method;
        const char* kind;
        std::map<std::string, std::string> expected;
    };
    const std::vector<Case> cases = {
        {Method::trackSCPageViewContextData, "state", plus(fixedValues, {{"eVar3", "/Kestrova/App/Settings"}})},
        {Method::trackSCActionContextData, "action", fixedValues},
        {Method::trackSCBackgroundActionContextData, "backgroundAction", fixedValues},
        {Method::trackSCTimedActionStart, "timedActionStart", fixedValues},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.kind);
        // Without this the count below would include the records of earlier cases.
        sink_->clear();
        SiteCatalystTaggingHelper::callAdobeTracker(testCase.method, "/Kestrova/App/Settings");
        ASSERT_EQ(records().size(), 1u);
        EXPECT_EQ(lastRecord()["kind"], testCase.kind);
        EXPECT_EQ(lastRecord()["name"], "/Kestrova/App/Settings");
        EXPECT_EQ(data(lastRecord()), testCase.expected);
    }
}

// Separates three outcomes for a caller's key. cc and prop70 are overwritten with the app's
// values, prop75 keeps the caller's "Custom", and prop14 is rebuilt from prop12 and prop13 when
// both are present. Keys are case-sensitive, so "Prop12" travels beside "prop12", and an empty
// value such as event61 is still sent.
TEST_F(AnalyticsTaggingTest, CallerValuesSurviveOnlyWhereNoStepWritesTheirKey) {
    const std::map<std::string, std::string> caller = {
        {"prop12", "/Kestrova/App/Login"},
        {"prop13", "Log In"},
        {"prop14", "mine"},
        {"eVar3", "mine"},
        {"cc", "EUR"},
        {"ch", "x"},
        {"server", "x"},
        {"prop75", "Custom"},
        {"prop70", "x"},
        {"eVar90", "x"},
        {"Prop12", "case kept apart"},
        {"event61", ""},
    };
    // The copy is what gets passed, so that it can be compared with the original after the call.
    auto callerCopy = caller;
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, "Log In", callerCopy);
    EXPECT_EQ(callerCopy, caller) << "the caller's dictionary is untouched";
    auto sent = data(lastRecord());
    EXPECT_EQ(sent["prop14"], "/Kestrova/App/Login | Log In");
    EXPECT_EQ(sent["eVar3"], "mine") << "kept on an action";
    EXPECT_EQ(sent["cc"], "USD");
    EXPECT_EQ(sent["prop75"], "Custom");
    EXPECT_EQ(sent["prop70"], "app:corvanekestrova");
    EXPECT_EQ(sent["Prop12"], "case kept apart");
    EXPECT_EQ(sent["event61"], "");

    // The same dictionary gives a different eVar3 here, because a page view writes its own name
    // into that key and an action does not.
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCPageViewContextData, "/Kestrova/App/Home", caller);
    EXPECT_EQ(data(lastRecord())["eVar3"], "/Kestrova/App/Home") << "replaced on a page view";

    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, "x",
                                                {{"prop12", "page"}, {"prop14", "mine"}});
    EXPECT_EQ(data(lastRecord())["prop14"], "mine") << "no combined value without prop13";
    // Presence decides, not content: two empty strings still get joined, which leaves just the
    // separator " | ".
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, "x",
                                                {{"prop12", ""}, {"prop13", ""}});
    EXPECT_EQ(data(lastRecord())["prop14"], " | ");
}

// An unset tag is left out of the map, while a tag set to an empty string is kept, as prop29
// shows.
TEST_F(AnalyticsTaggingTest, TheRecordFormSendsOnlyItsPresentTags) {
    EXPECT_TRUE(Tags{}.getCdataBlock().empty());
    EXPECT_EQ((Tags{.prop12 = "page", .prop29 = ""}.getCdataBlock()),
              (std::map<std::string, std::string>{{"prop12", "page"}, {"prop29", ""}}));
    // Positional initialisation fixes the order of the fields: prop12, prop13, eVar41, event272,
    // prop29. Reordering them would send values under the wrong keys.
    EXPECT_EQ((Tags{"a", "b", "c", "d", "e"}.getCdataBlock()),
              (std::map<std::string, std::string>{
                  {"prop12", "a"}, {"prop13", "b"}, {"eVar41", "c"}, {"event272", "d"}, {"prop29", "e"}}));

    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCPageViewContextData, "/Kestrova/App/Error",
                                                Tags{.prop29 = "KESTROVA:T:WeCannotConnect"});
    EXPECT_EQ(data(lastRecord())["prop29"], "KESTROVA:T:WeCannotConnect");
    // A record with no tags still produces an action, carrying just the fixed values.
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, "Empty", Tags{});
    EXPECT_EQ(lastRecord()["name"], "Empty");
    EXPECT_EQ(data(lastRecord()), fixedValues);
}

TEST_F(AnalyticsTaggingTest, TimedActionsEndWithOrWithoutTheAppValues) {
    // The existence query can go through the common entry point too, but it neither starts the
    // action nor sends a record, and its data goes nowhere.
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackingSCTimedActionExists, "Scan", {{"ignored", "x"}});
    EXPECT_FALSE(AppTrackingHelper::trackingSCTimedActionExists("Scan"));
    EXPECT_TRUE(records().empty());

    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCTimedActionStart, "Scan", {{"step", "1"}});
    EXPECT_TRUE(AppTrackingHelper::trackingSCTimedActionExists("Scan"));
    // The update replaces "step" in the stored data, so the end record carries "2" and not the "1"
    // given at the start.
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCTimedActionUpdate, "Scan", {{"step", "2"}});
    // Changing state between start and end shows which moment counts: the action began in the
    // foreground, yet its end record must say "Background".
    ui::Application::shared().enterBackground();
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCTimedActionEndContextData, "Scan", {{"done", "yes"}});
    auto end = lastRecord();
    EXPECT_EQ(end["kind"], "timedActionEnd");
    EXPECT_EQ(data(end), plus(fixedValues, {{"step", "2"}, {"done", "yes"}, {"prop75", "Background"}}))
        << "the environment is read when the action ends";

    ui::Application::shared().becomeActive();
    // Started directly on the tracker, so the stored data holds none of the app values. The plain
    // end adds none either and drops the caller's data, leaving just "own".
    tracker_->trackTimedActionStart("Bare", {{"own", "1"}});
    SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCTimedActionEnd, "Bare", {{"dropped", "x"}});
    EXPECT_EQ(data(lastRecord()), (std::map<std::string, std::string>{{"own", "1"}}));
}

TEST_F(AnalyticsTaggingTest, AnActionFromAnotherThreadTakesTheStateFromTheMainThread) {
    // "Inactive" differs from the state SetUp leaves, so a default value could not pass for the
    // real one.
    ui::Application::shared().resignActive();
    std::atomic<bool> done = false;
    std::thread caller([&] {
        SiteCatalystTaggingHelper::callAdobeTracker(Method::trackSCActionContextData, "Allow", {{"prop12", "p"}});
        done = true;
    });
    // The loop has to run before the join: a worker waiting for the main thread to supply the
    // state could not finish while the main thread was blocked in join().
    testsupport::runLoop().runUntil([&] { return done.load(); }, 10);
    caller.join();
    ASSERT_TRUE(done);
    EXPECT_EQ(data(lastRecord())["prop75"], "Inactive");
    // Seven is the six fixed keys plus the caller's prop12.
    EXPECT_EQ(data(lastRecord()).size(), 7u);
}

// cc, ch and server are absent here, unlike on the records sent through callAdobeTracker. The
// exact map comparison would catch any of them leaking in.
TEST_F(AnalyticsTaggingTest, LifecycleCollectionCarriesOnlyTheEnvironment) {
    AppTrackingHelper::configureAppMeasurement();
    EXPECT_EQ(lastRecord()["kind"], "lifecycle");
    EXPECT_EQ(data(lastRecord()),
              (std::map<std::string, std::string>{
                  {"prop75", "Foreground"}, {"prop70", "app:corvanekestrova"}, {"eVar90", "app:corvanekestrova"}}));
}

// The raw text is not always the enumerator's name: showPasswords is written "Show Password", so
// the plural text is rejected, as is a change of case. The loop at the end checks further values
// by a round trip through their text.
TEST(PageReference, RawValuesMatchExactly) {
    EXPECT_EQ(fromString<PageReference>("Show Password"), PageReference::showPasswords);
    EXPECT_FALSE(fromString<PageReference>("show password"));
    EXPECT_FALSE(fromString<PageReference>("Show Passwords"));
    EXPECT_EQ(toString(PageReference::sortAtoZ), "AtoZ");
    EXPECT_EQ(toString(PageReference::dateDiscovered), "Date Discovered");
    EXPECT_EQ(toString(PageReference::startFreeTrialOverlay), "Start Free Trial Overlay");
    for (auto reference : {PageReference::rememberMeChecked, PageReference::loadCall, PageReference::viewAccountList,
                           PageReference::newAccounts, PageReference::screenLoad}) {
        EXPECT_EQ(fromString<PageReference>(toString(reference)), reference);
    }
}

}  // namespace
