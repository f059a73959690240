/*
 * Covers the helpers for phone numbers, e-mail addresses, error texts, package files, deep links
 * and the call to the specialist. The first groups are plain input and output checks. The call
 * tests work on process-wide state, namely the application, the prompt flag and the shared
 * tracker, so they set it before each step and put it back at the end. The URL is opened at once,
 * but the answer and the analytics record arrive when the run loop is drained.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "Platform/Analytics/Testing/MemoryRecordSink.h"
#include "Kestrova/Core/DeeplinkUrl.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Platform/UI/App/Application.h"
#include "Kestrova/UI/LearnMoreAction.h"
#include "Kestrova/Core/Utils.h"
#include "Platform/Analytics/AnalyticsTracker.h"
#include "Platform/Analytics/RecordSink.h"
#include "Platform/Core/Testing/ConsoleCapture.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;

TEST(Utils, PhoneNumberForms) {
    // Non-digits are dropped, the rest is cut to ten digits and grouped 3-3-4. "5551234567890"
    // loses its last three, and a hyphen appears only when a digit follows it, so "555" has none
    // while "5556" becomes "555-6".
    const std::vector<std::pair<std::string, std::string>> display{
        {"5556", "555-6"},
        {"555", "555"},
        {"", ""},
        {"(555) 123-4567", "555-123-4567"},
        {"5551234567890", "555-123-4567"},
        {"555123", "555-123"},
        {"abc", ""},
    };
    for (const auto& [input, expected] : display) EXPECT_EQ(Utils::formattedNumber(input), expected) << input;
    EXPECT_EQ(Utils::getFormattedMobileNumber("999-999-9999"), "+19999999999");
    // The prefix is added even to nothing, so a result of "+1" means that no number was given.
    EXPECT_EQ(Utils::getFormattedMobileNumber(""), "+1");
    // An empty number gives a fixed sample text with dots, whereas a real one loses its "+1" and
    // gets hyphens.
    EXPECT_EQ(Utils::trimmedPhoneNumber(""), "555.555.5555");
    EXPECT_EQ(Utils::trimmedPhoneNumber("+15551234567"), "555-123-4567");
}

TEST(Utils, ShortensLongLocalParts) {
    const std::string thirty(30, 'a');
    // The limit is reached at 30, not passed: a local part of exactly 30 characters keeps them all
    // and still gets the dots, while 29 is left as it is.
    EXPECT_EQ(Utils::trimEmailAndShowEllipsis(thirty + "@gmail.com"), thirty + "...@gmail.com");
    EXPECT_EQ(Utils::trimEmailAndShowEllipsis(std::string(29, 'b') + "@x.com"), std::string(29, 'b') + "@x.com");
    // With more than one "@", the text before the first and after the last is kept and the middle
    // is dropped.
    EXPECT_EQ(Utils::trimEmailAndShowEllipsis("ann@old@new.com"), "ann@new.com");
    // Characters, not bytes, are counted.
    std::string accented;
    // Each accented letter takes two bytes in UTF-8, so 31 of them are 62 bytes. The expected cut
    // keeps 30 letters, or 60 bytes; counting bytes would have kept 15.
    for (int i = 0; i < 31; ++i) accented += "\xC3\xA9";
    std::string cut;
    for (int i = 0; i < 30; ++i) cut += "\xC3\xA9";
    EXPECT_EQ(Utils::trimEmailAndShowEllipsis(accented + "@x.com"), cut + "...@x.com");
}

TEST(Utils, ErrorMessagesVersionAndProviders) {
    EXPECT_EQ(Utils::getErrorMessage(0), localizedString("QK_CannotConnectMessage"));
    EXPECT_EQ(Utils::getErrorMessage(1), localizedString("QK_CannotConnectMessage"));
    EXPECT_EQ(Utils::getErrorMessage(-1009), localizedString("QK_SystemErrorMessage"));
    EXPECT_EQ(Utils::getAppVersion(), "1.0.0");
    // The domain is compared without regard to case.
    EXPECT_EQ(Utils::getEmailProvider("ann@gmail.COM"), EmailProvider::gmail);
    EXPECT_EQ(Utils::getEmailProvider("ann@Gmail.com"), EmailProvider::gmail);
}

TEST(Utils, LoadsPackageFilesAndTurnsJsonIntoBytes) {
    testsupport::TemporaryFolder folder;
    std::ofstream(folder.path() / "Settings.plist")
        << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict><key>a</key><integer>1</integer></dict></plist>)";
    std::ofstream(folder.path() / "List.json") << R"([1, "two"])";
    // A lone string is a complete document too, so the loader must not insist on an array or
    // object.
    std::ofstream(folder.path() / "Fragment.json") << "\"text\"";
    std::ofstream(folder.path() / "Broken.json") << "{nope";
    auto bundle = *platform::Bundle::atPath(folder.path());

    EXPECT_EQ(Utils::loadFile("Settings", "plist", bundle), (json{{"a", 1}}));
    EXPECT_EQ(Utils::loadFile("List", "json", bundle), (json{1, "two"}));
    EXPECT_EQ(Utils::loadFile("Fragment", "json", bundle), json("text"));
    EXPECT_EQ(Utils::loadFile("Missing", "json", bundle), std::nullopt);
    // Capture starts after the lookup of the missing file, so the single line expected below comes
    // from the broken one alone.
    platform::testing::ConsoleCapture console;
    EXPECT_EQ(Utils::loadFile("Broken", "json", bundle), std::nullopt);
    EXPECT_EQ(console.lines(), std::vector<std::string>{"error in reading file"});

    auto bytes = Utils::jsonToData(json{{"k", "v"}});
    EXPECT_EQ(json::parse(bytes.begin(), bytes.end()), (json{{"k", "v"}}));
    // These bytes are not valid UTF-8 and cannot be written as JSON text; the result is an empty
    // buffer and not an exception.
    EXPECT_TRUE(Utils::jsonToData(json("\xff\xfe")).empty());
}

TEST(DeeplinkUrl, RawTexts) {
    EXPECT_EQ(toString(DeeplinkUrl::login), "qk://login");
    EXPECT_EQ(toString(DeeplinkUrl::scanResult), "qk://scanresult");
    EXPECT_EQ(toString(DeeplinkUrl::settings), "qk://settings");
    EXPECT_EQ(toString(DeeplinkUrl::gmailOrOutlookEmail), "qk://gmailOrOutlookEmail");
    EXPECT_EQ(fromString<DeeplinkUrl>("qk://scanresult"), DeeplinkUrl::scanResult);
    // The texts are matched by exact case, and their own casing is not uniform: "scanresult" is
    // all lower case while "gmailOrOutlookEmail" is not.
    EXPECT_EQ(fromString<DeeplinkUrl>("qk://Login"), std::nullopt);
    // Scan result and settings links are left out, and the order of the list is part of the check.
    EXPECT_EQ(validDeepLinksForAccountDiscoverySync,
              (std::vector<std::string>{"qk://login", "qk://gmailOrOutlookEmail"}));
}

TEST(LearnMoreAction, RawValuesAndTitles) {
    EXPECT_EQ(learnMoreActionFromRawValue(1), LearnMoreAction::optOut);
    // A number outside the known actions gives no value instead of a default action.
    EXPECT_EQ(learnMoreActionFromRawValue(3), std::nullopt);
    EXPECT_EQ(learnMoreActionFromRawValue(-1), std::nullopt);
    EXPECT_EQ(getLocalizedStringValue(LearnMoreAction::purgeData),
              localizedString("QK_Account_Learn_Common_Question_2"));
}

TEST(Utils, CallingTheSpecialistOpensTheTelephoneLinkAndTagsAPlacedCall) {
    auto sink = std::make_shared<platform::testing::MemoryRecordSink>();
    platform::testing::setSharedAnalyticsTracker(platform::AnalyticsTracker::create(sink));
    auto& application = ui::Application::shared();
    // Reads the sink anew on each call and picks out records named "Call", so other records do not
    // disturb the counts.
    auto calls = [&] {
        std::vector<nlohmann::json> found;
        for (const auto& record : sink->records()) {
            if (record.value("name", "") == "Call") found.push_back(record);
        }
        return found;
    };
    GlobalVariables::isUserPromptPresent() = false;
    // The counter rises only when a callback reports false, so reaching 3 also proves that each of
    // the three callers was answered.
    int refusals = 0;
    for (const std::string link : {"not a link", "ftp://example.com/x", ""})
        Utils::callFraudSpecialist(link, "/Kestrova/App/Premium",
                                   [&refusals](bool taken) { refusals += taken ? 0 : 1; });
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(refusals, 3) << "a link nothing can open is reported as not taken, so the person can be told";
    EXPECT_TRUE(application.openedURLs().empty());
    // A link that is never opened must leave the prompt flag down, since no system prompt appears
    // for it.
    EXPECT_FALSE(GlobalVariables::isUserPromptPresent());
    EXPECT_TRUE(calls().empty());

    // One row per outcome: the call is tagged when it was placed and a screen is known, and not
    // when either is missing.
    struct Case {
        const char* name;
        bool placed;  // what the system reports
        std::optional<std::string> screen;
        bool tagged;
    };
    const Case cases[] = {
        {"placed", true, "/Kestrova/App/Premium", true},
        {"refused by the system", false, "/Kestrova/App/Premium", false},
        {"no screen to tag", true, std::nullopt, false},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        sink->clear();
        ui::testing::resetApplication();
        application.setURLOpener([&](const std::string&) { return each.placed; });
        GlobalVariables::isUserPromptPresent() = false;
        // Empty until the callback runs, which keeps "not answered yet" apart from the answer
        // false.
        std::optional<bool> heard;
        Utils::callFraudSpecialist("tel:5551234567", each.screen, [&heard](bool taken) { heard = taken; });
        EXPECT_EQ(application.openedURLs(), std::vector<std::string>{"tel:5551234567"});
        // The flag goes up with the request itself, before the answer is known, and so also in the
        // row that ends in a refusal.
        EXPECT_TRUE(GlobalVariables::isUserPromptPresent());
        EXPECT_FALSE(heard) << "the system answers later, on the main queue";
        testsupport::runLoop().runUntilIdle();
        EXPECT_EQ(heard, std::optional<bool>(each.placed)) << "the caller hears whether the call was taken";
        auto tagged = calls();
        ASSERT_EQ(tagged.size(), each.tagged ? 1u : 0u);
        // The untagged rows have no record, so indexing the list below would be out of bounds.
        if (!each.tagged) continue;
        EXPECT_EQ(tagged[0]["kind"], "action");
        EXPECT_EQ(tagged[0]["data"]["prop12"], "/Kestrova/App/Premium");
        EXPECT_EQ(tagged[0]["data"]["prop13"], "Call");
    }
    // The flag, the application and the tracker belong to the process and would otherwise carry
    // over into later tests.
    GlobalVariables::isUserPromptPresent() = false;
    ui::testing::resetApplication();
    platform::testing::setSharedAnalyticsTracker(nullptr);
}

// The specialist's number may be written in its international form, "+" first, after "tel://".
TEST(Utils, CallingTheSpecialistDialsANumberWithALeadingPlus) {
    auto& application = ui::Application::shared();
    ui::testing::resetApplication();
    GlobalVariables::isUserPromptPresent() = false;
    for (const std::string link : {"tel://+18005550199", "tel:+18005550199"}) {
        SCOPED_TRACE(link);
        ui::testing::resetApplication();
        Utils::callFraudSpecialist(link);
        // The link is passed on exactly as written: the plus survives, and neither form is
        // rewritten into the other.
        EXPECT_EQ(application.openedURLs(), std::vector<std::string>{link});
        EXPECT_TRUE(GlobalVariables::isUserPromptPresent());
        // Lowered again so that the second link has to raise it by itself.
        GlobalVariables::isUserPromptPresent() = false;
    }
    ui::testing::resetApplication();
}
