/*
 * Checks how a deployment's settings are laid over the property lists shipped with the app.
 * Settings::read takes an INI file and a list of environment entries; overlaid() then returns a
 * copy of one list in which variables win over the file, and the file over the shipped value.
 * Whatever can't be applied is reported as a problem that names its line or variable. The last two
 * tests follow the settings through bundles, first in the check at launch and then in the lists
 * the app reads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/Settings.h"
#include "Tests/Support/Files.h"
#include "Tests/Support/TestSupport.h"

using nlohmann::json;
using platform::Settings;
using testsupport::writeFile;

namespace {

// The shape of the app's own lists: an environment's addresses, a provider's ids, a list of redirects.
const json shipped = json::parse(R"({
    "np2": {"apigeeBaseUrl": "https://np2.example/data/%@", "clientId": "app-np2"},
    "emailProviders": {"gmail": {"clientID": "", "scopeAPI": "https://mail.example/"}},
    "redirect_uris": ["http://127.0.0.1/callback"],
    "retries": 3, "ratio": 0.5, "verbose": false
})");

class SettingsFixture : public ::testing::Test {
protected:
    // Rewrites the same settings.ini on each call, so a later call replaces the text of an earlier
    // one. Environment entries are whole NAME=value strings.
    Settings withFile(const std::string& text, const std::vector<std::string>& environment = {}) {
        writeFile(file(), text);
        return Settings::read(file(), environment);
    }
    std::filesystem::path file() const { return folder.path() / "settings.ini"; }

    // GoogleTest builds a new fixture for each test, so this member is not shared between tests.
    testsupport::TemporaryFolder folder;
};

// True when at least one problem contains the words; the order of the problems and the rest of
// their wording stay free.
bool mentions(const std::vector<std::string>& problems, const std::string& words) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](const std::string& problem) { return problem.find(words) != std::string::npos; });
}

}  // namespace

// The shipped value decides the kind: the text 5 becomes an integer, 1.25 a float and yes a
// boolean, while a new key such as the outlook one is taken as text. Variables match without
// regard to case and part the levels with underscores, so NP2_CLIENTID reaches np2.clientId.
TEST_F(SettingsFixture, FileValuesTakeTheKindOfWhatTheyReplaceAndVariablesWin) {
    auto settings = withFile(R"(# a deployment's settings
[Config]
np2.apigeeBaseUrl = https://data.example.org/v1/%@
emailProviders.gmail.clientID = "  id-from-file  "
emailProviders.outlook.clientID = new-provider
redirect_uris.1 = http://127.0.0.1:8080/callback
retries = 5
ratio = 1.25
verbose = yes

[Other]
anything = here
)",
                             {"KESTROVA_CONFIG_NP2_CLIENTID=app-from-variable",
                              "KESTROVA_CONFIG_EMAILPROVIDERS_GMAIL_CLIENTID=id-from-variable", "PATH=/bin"});
    std::vector<std::string> problems;
    auto root = settings.overlaid("Config", shipped, &problems);
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(root["np2"]["apigeeBaseUrl"], "https://data.example.org/v1/%@");
    EXPECT_EQ(root["np2"]["clientId"], "app-from-variable");
    EXPECT_EQ(root["emailProviders"]["gmail"]["clientID"], "id-from-variable");
    EXPECT_EQ(root["emailProviders"]["gmail"]["scopeAPI"], "https://mail.example/");
    EXPECT_EQ(root["emailProviders"]["outlook"]["clientID"], "new-provider");
    // The shipped array has one item, at position 0, so setting position 1 appends.
    EXPECT_EQ(root["redirect_uris"], json::parse(R"(["http://127.0.0.1/callback", "http://127.0.0.1:8080/callback"])"));
    EXPECT_EQ(root["retries"], 5);
    EXPECT_EQ(root["ratio"], 1.25);
    EXPECT_EQ(root["verbose"], true);
    // Quotes keep the spaces a value means to have.
    EXPECT_EQ(settings.overlaid("Config", shipped, nullptr)["emailProviders"]["gmail"]["clientID"], "id-from-variable");
    auto fileOnly = withFile("[Config]\nemailProviders.gmail.clientID = \"  id  \"\n");
    EXPECT_EQ(fileOnly.overlaid("Config", shipped)["emailProviders"]["gmail"]["clientID"], "  id  ");
    // Another list is left as it stands.
    EXPECT_EQ(settings.overlaid("Unrelated", shipped), shipped);
}

// There are two outcomes. A value of the wrong kind removes its entry, so neither the bad text nor
// the shipped value is used; a key that can't be set at that place leaves the list as shipped.
TEST_F(SettingsFixture, ARefusedValueIsNamedAndItsEntryThenReadsAsMissing) {
    struct Case {
        std::string line;
        std::string named;        // words the problem must hold
        json::json_pointer gone;  // the entry that now reads as missing, where there was one
    };
    // The shipped array holds one item, so position 0 would replace it, 1 would append, and 7 is
    // refused.
    const Case cases[] = {
        {"np2.apigeeBaseUrl = data.example.org", "not a web address", json::json_pointer("/np2/apigeeBaseUrl")},
        {"retries = five", "not a whole number", json::json_pointer("/retries")},
        {"ratio = 1,5", "not a number", json::json_pointer("/ratio")},
        {"verbose = maybe", "not true or false", json::json_pointer("/verbose")},
        {"np2 = https://a.example", "group of settings", json::json_pointer()},
        {"redirect_uris.7 = http://x.example", "position from 0 to 1", json::json_pointer()},
        {"retries.count = 2", "one value, not a group", json::json_pointer()},
    };
    for (const auto& item : cases) {
        auto settings = withFile("[Config]\n" + item.line + "\n");
        std::vector<std::string> problems;
        auto root = settings.overlaid("Config", shipped, &problems);
        ASSERT_EQ(problems.size(), 1u) << item.line;
        EXPECT_TRUE(mentions(problems, item.named)) << problems.front();
        EXPECT_TRUE(mentions(problems, "settings.ini line 2")) << problems.front();
        // An empty pointer marks the cases where nothing is removed; as a JSON pointer it would
        // refer to the whole document.
        if (!item.gone.empty()) {
            EXPECT_FALSE(root.contains(item.gone)) << item.line;
        } else {
            EXPECT_EQ(root, shipped) << item.line;
        }
    }
    // A variable is held to the same kinds, and one that reaches no value is a slip worth hearing of.
    auto settings =
        Settings::read(folder.path() / "none.ini",
                       {"KESTROVA_CONFIG_RETRIES=lots", "KESTROVA_CONFIG_CLIENT_ID=x", "KESTROVA_HOME=/tmp/elsewhere"});
    std::vector<std::string> problems;
    auto root = settings.overlaid("Config", shipped, &problems);
    EXPECT_FALSE(root.contains("retries"));
    // Three variables give two problems: the third shares the prefix but does not name this list,
    // so it is not reported here.
    EXPECT_EQ(problems.size(), 2u);
    EXPECT_TRUE(mentions(problems, "KESTROVA_CONFIG_RETRIES: Config retries is \"lots\", not a whole number"));
    EXPECT_TRUE(mentions(problems, "KESTROVA_CONFIG_CLIENT_ID names no setting of Config"));
}

TEST_F(SettingsFixture, TheLaunchCheckNamesTheFilesOwnProblemsAndEveryListsRefusals) {
    // Config is the only list in this bundle and holds one integer, which makes [Missing] an
    // unknown name and a lone dash the wrong kind of value.
    writeFile(folder.path() / "Resources" / "Config.plist",
              "<plist version=\"1.0\"><dict><key>retries</key><integer>3</integer></dict></plist>");
    auto bundle = *platform::Bundle::atPath(folder.path() / "Resources");
    auto settings = withFile(
        "stray = before any section\n[Config]\nretries = 4\nno equals sign\nbad key = x\n[Config\nignored = yes\n"
        "[Missing]\nkey = value\n[Config]\nretries = -\n");
    auto problems = settings.check(bundle);
    EXPECT_TRUE(mentions(problems, "line 1: \"stray\" comes before any [section]"));
    EXPECT_TRUE(mentions(problems, "line 4: expected \"key = value\""));
    EXPECT_TRUE(mentions(problems, "line 5: \"bad key\" is not a key"));
    EXPECT_TRUE(mentions(problems, "line 6: \"[Config\" is not a section"));
    EXPECT_FALSE(mentions(problems, "line 7"));
    EXPECT_TRUE(mentions(problems, "line 9: [Missing] names no settings list of the app"));
    EXPECT_TRUE(mentions(problems, "line 11: Config retries is \"-\", not a whole number"));
    EXPECT_EQ(problems.size(), 6u);
    // A missing file is no settings, and no problem.
    EXPECT_TRUE(Settings::read(folder.path() / "none.ini", {}).check(bundle).empty());
}

TEST_F(SettingsFixture, TheAppsOwnPackageReadsThroughTheSettingsItLaunchedWith) {
    auto settings = withFile("[ConfigLocal]\nemailProviders.gmail.clientID = 1234.apps.example\n",
                             {"KESTROVA_OUTLOOKSETTINGS_CLIENT_ID=microsoft-id"});
    // Has to be in place before the lists are read through Bundle::main() below.
    platform::testing::SettingsOverride launched(settings);
    const auto& bundle = platform::Bundle::main();
    EXPECT_EQ(bundle.propertyList("ConfigLocal")->at("emailProviders").at("gmail").at("clientID"), "1234.apps.example");
    // CLIENT_ID reaches the single key client_id here, so an underscore in a variable can belong
    // to a key as well as part two levels.
    EXPECT_EQ(bundle.propertyList("OutlookSettings")->at("client_id"), "microsoft-id");
    // A bundle opened at a path is not the app's package: it reads as it stands.
    auto copy = platform::Bundle::atPath(bundle.bundlePath());
    EXPECT_EQ(copy->propertyList("OutlookSettings")->at("client_id"), "");
    // Called without an object, yet the expected text names this test's file, so the answer comes
    // from the settings put in place above.
    EXPECT_EQ(Settings::whereToSet("OutlookSettings", "client_id"),
              "client_id under [OutlookSettings] in " + file().string() +
                  ", or the variable KESTROVA_OUTLOOKSETTINGS_CLIENT_ID");
}
