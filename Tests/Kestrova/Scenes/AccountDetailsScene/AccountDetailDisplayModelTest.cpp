/*
 * Checks how an account is turned into the numbered sections of its details page, and which policy
 * address, categories and images end up in them. The tests build accounts from fixtures, pass them
 * to getAccountDisplayModels and read the returned map by section key. One helper flattens the map
 * to a string per section, so a whole page layout is compared in one assertion. The tests on
 * addresses and categories go straight to section 2, which holds the category header and the
 * policy row once a policy is found.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailDisplayModel.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/AccountFixtures.h"

namespace {
using accountfixtures::domainEntry;
using DisplayType = AccountDetailDisplayModel::DisplayType;
using Sections = std::map<int, std::shared_ptr<AccountDetailDisplayModelContent>>;

// Gives one string per section: the section header's type in brackets if there is one, then each
// row's type after a space. A section without a header therefore starts with a space, as in "
// header", which is a row of type header and not a section header.
std::vector<std::string> shape(const Sections& sections) {
    std::vector<std::string> rows;
    int expectedKey = 0;
    for (const auto& [key, section] : sections) {
        // The map iterates in ascending key order, so a gap shows at once: keys 0, 1, 3 fail at 3,
        // where 2 is expected. EXPECT is used because a fatal assertion cannot return from a
        // function that has a result.
        EXPECT_EQ(key, expectedKey++) << "section keys are consecutive from 0";
        std::string line = section->header ? "[" + toString(*section->header->displayType) + "]" : "";
        for (const auto& row : section->rows) line += " " + toString(*row->displayType);
        rows.push_back(line);
    }
    return rows;
}

using AccountDetailDisplayModelTest = scenetest::SceneTest;

TEST_F(AccountDetailDisplayModelTest, AnAccountWithAPolicyGivesFiveSectionsAndOneWithoutGivesFour) {
    auto withPolicy = AccountDetailDisplayModel::getAccountDisplayModels(
        accountfixtures::accountWithPolicy({{"Contact", "email address"}}));
    EXPECT_EQ(shape(withPolicy),
              (std::vector<std::string>{" header", " privacyInfoHeader", "[privacyCategoryHeader] privacyCategoryInfo",
                                        " header", " whatYouCanDo whatYouCanDo whatYouCanDo"}));
    EXPECT_EQ(withPolicy.at(0)->rows[0]->headerTitle,
              localizedString("QK_AccountDetails_Privacy_Details_Header_Title"));
    EXPECT_EQ(withPolicy.at(3)->rows[0]->headerTitle,
              localizedString("QK_AccountDetails_What_You_Can_Do_Header_Title"));
    const auto& questions = withPolicy.at(4)->rows;
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(questions[index]->title,
                  localizedString("QK_Account_Learn_Common_Question_" + std::to_string(index)));

    // A null account and one without a policy must give the same page. The single noPrivacyInfo
    // section takes the place of sections 1 and 2 of the longer layout, so the questions move from
    // key 4 to key 3.
    for (const auto& account : {std::shared_ptr<AccountModel>(), accountfixtures::account({})}) {
        auto without = AccountDetailDisplayModel::getAccountDisplayModels(account);
        EXPECT_EQ(shape(without), (std::vector<std::string>{" header", " noPrivacyInfo", " header",
                                                            " whatYouCanDo whatYouCanDo whatYouCanDo"}));
        const auto& row = *without.at(1)->rows[0];
        EXPECT_EQ(row.accountModel(), account);
        EXPECT_EQ(row.title, localizedString("QK_AccountBreach_DescriptionText"));
        EXPECT_EQ(row.itemDescription, localizedString("QK_AccountBreach_NoPrivacyPolicy_Description"));
        EXPECT_EQ(row.headerTitle, localizedString("QK_AccountDetails_Privacy_Details_Header_Title"));
    }
}

TEST_F(AccountDetailDisplayModelTest, OnlyAnHttpsAddressWithAHostCanBeOpenedButAnyListedAddressGivesThePolicySections) {
    struct Case {
        std::string address;
        std::optional<std::string> openable;
    };
    for (const auto& [address, openable] : std::vector<Case>{
             {"https://northwind.example/privacy", "https://northwind.example/privacy"},
             {"HTTPS://Northwind.example/p", "HTTPS://Northwind.example/p"},
             {"http://northwind.example/privacy", std::nullopt},
             {"javascript:alert(1)", std::nullopt},
             {"file:///etc/passwd", std::nullopt},
             {"https:///privacy", std::nullopt},
             {"not an address", std::nullopt},
         }) {
        accountfixtures::Spec spec;
        spec.domains = nlohmann::json::array({{{"a.example", domainEntry(address, {{"Contact", "email"}})}}});
        auto sections = AccountDetailDisplayModel::getAccountDisplayModels(accountfixtures::account(spec));
        // Fatal, because in the four-section layout key 2 is a plain header row and the checks
        // below would read the wrong model.
        ASSERT_EQ(sections.size(), 5u) << address;
        const auto& model = *sections.at(2)->rows[0];
        EXPECT_TRUE(model.hasPrivacyUrl) << address;
        EXPECT_EQ(model.privacyUrl ? std::optional(model.privacyUrl->absoluteString()) : std::nullopt, openable)
            << address;
    }
}

// An empty address and an absent one are both passed over, even when the record lists categories.
// The third record wins although it has no categories of its own.
TEST_F(AccountDetailDisplayModelTest, TheFirstRecordWithANonEmptyAddressGivesThePolicy) {
    accountfixtures::Spec spec;
    spec.domains = nlohmann::json::array({{{"a.example", domainEntry("", {{"Contact", "email"}})}},
                                          {{"b.example", domainEntry(std::nullopt, {})}},
                                          {{"c.example", domainEntry("https://c.example/privacy", {})}}});
    auto sections = AccountDetailDisplayModel::getAccountDisplayModels(accountfixtures::account(spec));
    ASSERT_EQ(sections.size(), 5u);
    EXPECT_EQ(sections.at(2)->rows[0]->privacyUrl->absoluteString(), "https://c.example/privacy");
}

TEST_F(AccountDetailDisplayModelTest, CategoriesWithoutItemsAreLeftOutAndTheHeaderKeepsItsOwnCopyOfTheNames) {
    accountfixtures::Spec spec;
    // Only the first record has an address, yet the categories of both are collected. Records keep
    // their order, while within the first one Contact comes out before Financial although it is
    // written after it.
    spec.domains = nlohmann::json::array(
        {{{"a.example", domainEntry("https://a.example/p", {{"Financial", "card"}, {"Contact", "email"}})}},
         {{"b.example", domainEntry(std::nullopt, {{"Contact", "phone"}, {"Medical", "allergies"}})}}});
    auto account = accountfixtures::account(spec);
    auto sections = AccountDetailDisplayModel::getAccountDisplayModels(account);
    auto& info = *sections.at(2)->rows[0];
    auto& header = *sections.at(2)->header;
    EXPECT_EQ(info.accountModel(), account);
    // "Contact" is listed by both records: it stays twice in the list, once among the categories and buttons.
    EXPECT_EQ(info.relatedCategories, (std::vector<std::string>{"Contact", "Financial", "Contact", "Medical"}));
    EXPECT_EQ(info.categories.size(), 3u);
    EXPECT_EQ(info.uniqueRelatedCategories(), (std::vector<std::string>{"Contact", "Financial", "Medical"}));
    EXPECT_EQ(header.relatedCategories, info.relatedCategories);
    // Emptying the row's list must leave the header's four names in place; a list shared between
    // the two would drop to 0.
    info.relatedCategories.clear();
    EXPECT_EQ(header.relatedCategories.size(), 4u);
    // Only the row carries the account, so code handed the section header cannot reach the account
    // through it.
    EXPECT_EQ(header.accountModel(), nullptr);
}

TEST_F(AccountDetailDisplayModelTest, CategoryImagesAreFoundOnlyForTheExactNames) {
    auto model = AccountDetailDisplayModel::create();
    for (const char* name :
         {"Financial", "Account", "Medical", "Device", "Online", "Social", "Personal", "Contact", "Lifestyle", "Other"})
        EXPECT_NE(model->getCategoryImage(name), nullptr) << name;
    // Names are case-sensitive, and an unknown one gives null, not the image of "Other".
    for (const char* name : {"social", "Health", ""}) EXPECT_EQ(model->getCategoryImage(name), nullptr) << name;
    EXPECT_EQ(displayTypeFromString("whatYouCanDo"), DisplayType::whatYouCanDo);
    EXPECT_EQ(displayTypeFromString("WhatYouCanDo"), std::nullopt);
}

}  // namespace
