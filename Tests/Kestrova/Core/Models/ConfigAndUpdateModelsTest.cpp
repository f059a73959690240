/*
 * Covers the packaged provider configuration and the update check, from decoding to the shared
 * state that says whether an update is required. The configuration is tested twice: from a ready
 * JSON root, and from property list files written into a temporary bundle, which adds the
 * conversion step and its own refusals. The update tests check which kind of error a bad reply
 * yields, then drive a process-wide object that has to be reset around each use.
 */
#include <gtest/gtest.h>

#include "Kestrova/Core/Models/CheckForUpdateModel.h"
#include "Kestrova/Core/Models/ConfigLocalModel.h"
#include "Tests/Support/TestSupport.h"

#include <fstream>

using nlohmann::json;

TEST(ConfigLocalModel, ReadsProviderEntriesAndRejectsWrongKinds) {
    // Unknown keys are ignored at both levels, and an entry may be empty because its members are
    // optional.
    auto model = ConfigLocalModel::fromPropertyListRoot(json::parse(R"({
        "other": 1,
        "emailProviders": {
            "gmail": {"clientID": "client", "serverClientID": "server", "extra": true},
            "outlook": {}}})"));
    ASSERT_TRUE(model);
    ASSERT_TRUE(model->emailProviderConfigs);
    const auto& gmail = model->emailProviderConfigs->at("gmail");
    EXPECT_EQ(gmail.clientID, std::optional<std::string>("client"));
    EXPECT_EQ(gmail.serverClientID, std::optional<std::string>("server"));
    EXPECT_FALSE(gmail.scopeAPI);

    // A missing table is acceptable and leaves the configs unset; a table of the wrong kind,
    // below, is not.
    auto withoutTable = ConfigLocalModel::fromPropertyListRoot(json::object());
    ASSERT_TRUE(withoutTable);
    EXPECT_FALSE(withoutTable->emailProviderConfigs);

    // In the last root the gmail entry is fine, but the number under yahoo rejects the whole
    // model, so there is no partial result.
    const char* unreadable[] = {
        R"([{"emailProviders": {}}])",
        R"({"emailProviders": []})",
        R"({"emailProviders": {"gmail": "client"}})",
        R"({"emailProviders": {"gmail": {"clientID": "a"}, "yahoo": {"clientID": 5}}})",
    };
    for (const char* root : unreadable) {
        EXPECT_FALSE(ConfigLocalModel::fromPropertyListRoot(json::parse(root))) << root;
    }
}

TEST(ConfigLocalModel, GetInstanceReadsThePackagedPropertyListAfreshEachTime) {
    testsupport::TemporaryFolder folder;
    auto bundle = platform::Bundle::atPath(folder.path());
    ASSERT_TRUE(bundle);
    // The folder is a valid bundle before the file exists; the missing file gives no model.
    EXPECT_FALSE(ConfigLocalModel::getInstance(*bundle));

    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next read. Opening it again truncates the earlier content.
    auto write = [&](const std::string& dict) {
        std::ofstream(folder.path() / "ConfigLocal.plist")
            << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0">)" << dict << "</plist>";
    };
    write(R"(<dict><key>emailProviders</key><dict><key>gmail</key><dict>
        <key>clientID</key><string>client</string><key>scopeAPI</key><string>scope</string></dict></dict></dict>)");
    auto model = ConfigLocalModel::getInstance(*bundle);
    ASSERT_TRUE(model);
    EXPECT_EQ(model->emailProviderConfigs->at("gmail").scopeAPI, std::optional<std::string>("scope"));
    EXPECT_FALSE(model->emailProviderConfigs->at("gmail").serverClientID);

    // An array root must fail. A cached model from the previous read would still succeed here.
    write("<array><string>gmail</string></array>");
    EXPECT_FALSE(ConfigLocalModel::getInstance(*bundle));
    write(
        "<dict><key>emailProviders</key><dict><key>gmail</key><dict><key>clientID</key><integer>4</integer>"
        "</dict></dict></dict>");
    EXPECT_FALSE(ConfigLocalModel::getInstance(*bundle));

    // A date or raw bytes anywhere, even under a key nobody reads, is something JSON cannot hold.
    const char* notJSON[] = {
        "<key>clientID</key><date>2024-01-02T03:04:05Z</date>",
        "<key>clientID</key><string>client</string><key>icon</key><data>AAEC</data>",
    };
    for (const char* member : notJSON) {
        write(std::string("<dict><key>emailProviders</key><dict><key>gmail</key><dict>") + member +
              "</dict></dict></dict>");
        EXPECT_FALSE(ConfigLocalModel::getInstance(*bundle)) << member;
    }
    // Now the date sits at the top level, outside the providers table, and still refuses the file.
    write("<dict><key>built</key><date>2024-01-02T03:04:05Z</date><key>emailProviders</key><dict/></dict>");
    EXPECT_FALSE(ConfigLocalModel::getInstance(*bundle));
}

TEST(CheckForUpdateResponseModel, NeedsUrlAndVersionAsTexts) {
    // The link must be present but may be empty, which is how a reply can say that no update is
    // needed.
    auto decoded = CheckForUpdateResponseModel::decode(json{{"url", ""}, {"version", "2.1"}, {"extra", 1}});
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->updateURL, std::optional<std::string>(""));
    EXPECT_EQ(decoded->version, std::optional<std::string>("2.1"));
    EXPECT_FALSE(decoded->isSuccess);
    EXPECT_FALSE(decoded->wsResponseModel);

    // A missing key, a null and a wrong kind give three distinct errors. A body that is not an
    // object counts as a wrong kind, not as missing keys.
    const std::pair<const char*, DecodingError::Kind> failures[] = {
        {R"({"url": "https://x"})", DecodingError::Kind::keyNotFound},
        {R"({"url": null, "version": "1"})", DecodingError::Kind::valueNotFound},
        {R"({"url": "", "version": 2})", DecodingError::Kind::typeMismatch},
        {R"("url")", DecodingError::Kind::typeMismatch},
    };
    for (const auto& [body, kind] : failures) {
        auto failed = CheckForUpdateResponseModel::decode(json::parse(body));
        ASSERT_FALSE(failed) << body;
        EXPECT_EQ(failed.error().kind, kind) << body;
    }
}

TEST(QKAppUpdate, UpdateIsRequiredExactlyForANonEmptyLink) {
    // The instance outlives each test, so a link left by another test would break the first check
    // on the flag.
    testing::resetAppUpdate();
    auto& state = QKAppUpdate::sharedInstance();
    EXPECT_EQ(&state, &QKAppUpdate::sharedInstance());
    EXPECT_FALSE(state.updateRequired);

    state.setUpdateUrl("");
    EXPECT_FALSE(state.updateRequired);
    // The text is not checked for being a link; being non-empty is enough.
    state.setUpdateUrl("not a link at all");
    EXPECT_TRUE(state.updateRequired);
    // Setting the same link again must keep the flag, not toggle it.
    state.setUpdateUrl("not a link at all");
    EXPECT_TRUE(state.updateRequired);
    state.setUpdateUrl(std::nullopt);
    EXPECT_FALSE(state.updateRequired);

    // Writing the flag itself leaves the link alone.
    state.updateRequired = true;
    EXPECT_FALSE(state.updateUrl());
    // Clears the flag forced above, so tests that run later in the process start clean.
    testing::resetAppUpdate();
    EXPECT_FALSE(state.updateRequired);
}
