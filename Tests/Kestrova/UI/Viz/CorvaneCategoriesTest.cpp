/*
 * Pins the categories an account can be sorted under and filtered by: their display order, raw
 * strings, titles and image names, and the predicates that filteringMethod returns for them.
 * Lookup tests go from a code or a string to a category and check what a miss gives. Predicate
 * tests fill a viztest::AccountOptions, turn it into an account and call the returned predicate on
 * it. The tests share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "Kestrova/Core/Models/AccountModelExtensions.h"
#include "Kestrova/UI/Viz/CorvaneDomainCategory.h"
#include "Kestrova/UI/Viz/CorvaneEmailCategory.h"
#include "Kestrova/UI/Viz/CorvanePersonalDataCategory.h"
#include "Kestrova/UI/Viz/CorvaneStatusCategory.h"
#include "Tests/Kestrova/UI/Viz/VizTestAccounts.h"

using C = CorvaneDomainCategory;

TEST(CorvaneDomainCategory, DisplayOrderPutsFinancesFirstAndOtherLast) {
    const std::vector<C> expected{
        C::finances, C::shopping, C::lifestyle, C::health, C::social, C::readingNews, C::professionalUtilities,
        C::other};
    EXPECT_EQ(allDomainCategories(), expected);
    // Checks each pair in both directions, so compare must be antisymmetric as well as follow the
    // list. With eight categories that is 28 pairs, plus each category against itself.
    for (std::size_t i = 0; i < expected.size(); ++i) {
        for (std::size_t j = i + 1; j < expected.size(); ++j) {
            EXPECT_EQ(compare(expected[i], expected[j]), -1);
            EXPECT_EQ(compare(expected[j], expected[i]), 1);
        }
        EXPECT_EQ(compare(expected[i], expected[i]), 0);
    }
}

TEST(CorvaneDomainCategory, ClassificationCodesAndNames) {
    EXPECT_EQ(domainCategoryForClassification(309), C::finances);
    EXPECT_EQ(domainCategoryForClassification(316), C::lifestyle);
    // A code such as 5555 and no code at all both end at other, so a result of other does not tell
    // a caller whether a code was present.
    EXPECT_EQ(domainCategoryForClassification(304), C::other);
    EXPECT_EQ(domainCategoryForClassification(5555), C::other);
    EXPECT_EQ(domainCategoryForClassification(std::nullopt), C::other);
    // Sixteen keys for eight categories means that several keys share one category. A new code or
    // service name has to change the matching count here.
    EXPECT_EQ(classificationToCat().size(), 16u);
    EXPECT_EQ(nameToCat().size(), 16u);

    EXPECT_EQ(domainCategoryForName("Financial"), C::finances);
    // The lookup takes the whole string with its case: "Financial" is found, while "financial" and
    // "financialXX" fall back to other.
    for (const char* name : {"financialXX", "", "financial"}) EXPECT_EQ(domainCategoryForName(name), C::other) << name;
    EXPECT_EQ(domainCategoryForName(std::nullopt), C::other);
    // The service's names are not the titles: two titles are unknown names.
    for (auto category : {C::finances, C::health, C::readingNews, C::shopping, C::social, C::other}) {
        EXPECT_EQ(domainCategoryForName(title(category)), category) << title(category);
    }
    // A title is therefore no substitute for the service's name: looking one up can lose the
    // category without any error.
    EXPECT_EQ(domainCategoryForName(title(C::lifestyle)), C::other);
    EXPECT_EQ(domainCategoryForName(title(C::professionalUtilities)), C::other);
}

TEST(CorvaneDomainCategory, RawValuesTitlesAndIcons) {
    EXPECT_STREQ(toString(C::finances), "finances");
    // Raw values are case-sensitive too, but here a miss gives nullopt, where
    // domainCategoryForName gives other.
    EXPECT_EQ(corvaneDomainCategoryFromString("reading_news"), C::readingNews);
    EXPECT_EQ(corvaneDomainCategoryFromString("READING_NEWS"), std::nullopt);
    EXPECT_EQ(title(C::finances), "Financial");
    EXPECT_EQ(title(C::professionalUtilities), "Tools & Utilities");
    EXPECT_EQ(shortTitle(C::professionalUtilities), "professional");
    EXPECT_EQ(markerImageName(C::readingNews), "0522-newspaper");
    // The lens carries the raw value ("social"), not the title, so a change to the raw value
    // changes the lens as well.
    EXPECT_EQ(domainLens(C::social).rawValue(), "social");
}

TEST(CorvaneDomainCategory, AccountTypeFollowsTheClassificationCode) {
    auto account = AccountModel::create();
    // With no classification set there is no account type, although
    // domainCategoryForClassification gives other for a missing code. Callers must handle the
    // empty result themselves.
    EXPECT_EQ(accountType(*account), std::nullopt);
    account->setClassification(311);
    EXPECT_EQ(accountType(*account), C::health);
    account->setClassification(301);
    EXPECT_EQ(accountType(*account), C::finances);
}

TEST(CorvanePersonalDataCategory, NamesAndImageNames) {
    EXPECT_EQ(corvanePersonalDataCategoryFromString("Financial"), CorvanePersonalDataCategory::financial);
    // These raw strings begin with a capital, unlike the lower-case ones of the domain categories,
    // and a match needs that exact case.
    for (const char* text : {"FINANCIAL", "financial", ""}) {
        EXPECT_EQ(corvanePersonalDataCategoryFromString(text), std::nullopt) << text;
    }
    ASSERT_EQ(allPersonalDataCategories().size(), 10u);
    // Parsing must undo toString for each listed category, so a renamed string has to change on
    // both sides.
    for (auto category : allPersonalDataCategories()) {
        EXPECT_EQ(corvanePersonalDataCategoryFromString(toString(category)), category);
    }
    // Image names are lower case and keep the inner space. Data categories end in "-information"
    // and field categories in "-pdfield", so the two kinds cannot share an image by accident.
    EXPECT_EQ(markerImageName(CorvanePersonalDataCategory::accountAccess), "account access-information");
    EXPECT_EQ(markerImageName(CorvanePersonalDataFieldCategory::creditCard), "creditcard-pdfield");
    EXPECT_EQ(allPersonalDataFieldCategories().size(), 4u);
    // The enum has a value any, but the list leaves it out, so code that walks the list does not
    // meet it.
    EXPECT_EQ(std::count(allPersonalDataFieldCategories().begin(), allPersonalDataFieldCategories().end(),
                         CorvanePersonalDataFieldCategory::any),
              0);
    EXPECT_EQ(matchingFields(CorvanePersonalDataFieldCategory::location).size(), 4u);
    EXPECT_EQ(matchingFields(CorvanePersonalDataFieldCategory::creditCard).size(), 3u);
    EXPECT_EQ(matchingFields(CorvanePersonalDataFieldCategory::ssn).size(), 1u);
    // An empty field list does not mean that nothing matches: the predicate for any accepts even
    // an account without personal data, as the next test shows.
    EXPECT_TRUE(matchingFields(CorvanePersonalDataFieldCategory::any).empty());
}

// A field matches when its lower-cased text equals one of the matching fields as a whole. "SOCIAL
// SECURITY NUMBER" passes for ssn, while "your social security number" fails because of the extra
// word.
TEST(CorvanePersonalDataFieldCategory, PredicatesMatchWholeLowerCasedFields) {
    using F = CorvanePersonalDataFieldCategory;
    // Builds an account with one personal data entry that holds the given fields. Its category is
    // fixed at other, so a field predicate that passes cannot owe it to the category.
    auto withFields = [](std::vector<std::string> fields, bool shared = false) {
        viztest::AccountOptions given;
        given.personalData.emplace_back(
            viz::LensType::personalData(makeDataCategory(CorvanePersonalDataCategory::other)), std::move(fields),
            shared);
        return viztest::account(given);
    };
    const auto bare = viztest::account({});
    // Without personal data there is neither a field to match nor a sharing flag to find, so these
    // four predicates reject the account.
    for (auto field : {F::ssn, F::location, F::creditCard, F::sharingYourData}) {
        EXPECT_FALSE(filteringMethod(field)(bare));
    }
    EXPECT_TRUE(filteringMethod(F::any)(bare));

    // One matching field is enough; "address" beside it does no harm.
    EXPECT_TRUE(filteringMethod(F::ssn)(withFields({"address", "SOCIAL SECURITY NUMBER"})));
    EXPECT_FALSE(filteringMethod(F::ssn)(withFields({"your social security number"})));
    // The text "ssn" is the category's own label, not one of its matching fields.
    EXPECT_FALSE(filteringMethod(F::ssn)(withFields({"ssn"})));
    // Sharing plays no part in field matches; only sharing counts for sharingYourData.
    EXPECT_TRUE(filteringMethod(F::location)(withFields({"Your Geolocation"}, false)));
    EXPECT_FALSE(filteringMethod(F::sharingYourData)(withFields({"location"}, false)));
    // An entry with no fields still counts once it is marked as shared.
    EXPECT_TRUE(filteringMethod(F::sharingYourData)(withFields({}, true)));
}

TEST(CorvanePersonalDataCategory, PredicateLooksAtTheCarriedCategoryOnly) {
    viztest::AccountOptions given;
    // The medical category sits in a domain lens here and is still found, so the kind of lens
    // plays no part in the predicate.
    given.personalData.emplace_back(viz::LensType::domain(makeDataCategory(CorvanePersonalDataCategory::medical)),
                                    std::vector<std::string>{});
    // Same raw text, different type: not an app personal-data category.
    given.personalData.emplace_back(viz::LensType::personalData(makeDataCategory(CorvaneDomainCategory::social)),
                                    std::vector<std::string>{});
    const auto account = viztest::account(given);
    EXPECT_TRUE(filteringMethod(CorvanePersonalDataCategory::medical)(account));
    EXPECT_FALSE(filteringMethod(CorvanePersonalDataCategory::social)(account));
}

TEST(CorvaneStatusCategory, FlagsAndStates) {
    using S = CorvaneStatusCategory;
    // The first argument says whether there is a breach, the second whether the account is new.
    // The four combinations give four different states, and hasBreach and isNew read the same two
    // flags back.
    EXPECT_EQ(stateWithBreach(true, true), S::newBreach);
    EXPECT_EQ(stateWithBreach(true, false), S::oldBreach);
    EXPECT_EQ(stateWithBreach(false, true), S::new_);
    EXPECT_EQ(stateWithBreach(false, false), S::safe);
    EXPECT_TRUE(hasBreach(S::newBreach) && isNew(S::newBreach));
    EXPECT_FALSE(hasBreach(S::safe) || isNew(S::safe));
    EXPECT_TRUE(hasBreach(S::oldBreach) && !isNew(S::oldBreach));
    EXPECT_TRUE(!hasBreach(S::new_) && isNew(S::new_));
    ASSERT_EQ(allStatusValues().size(), 4u);
    EXPECT_EQ(allStatusValues().front(), S::new_);
    EXPECT_EQ(stateCount, 4);
    // The strings do not follow the constant names: newBreach reads "breach" and oldBreach "past
    // breach". Parsing is case-sensitive, so "Breach" gives nullopt.
    EXPECT_STREQ(toString(S::oldBreach), "past breach");
    EXPECT_STREQ(toString(S::newBreach), "breach");
    EXPECT_EQ(corvaneStatusCategoryFromString("Breach"), std::nullopt);
}

// The predicates for safe and new_ look at one flag each, those for the two breach states at both.
// A new_ account has no breach, so it passes for safe as well as for new_; a newBreach account
// passes for new_ and newBreach but not for oldBreach.
TEST(CorvaneStatusCategory, PredicatesOverlapAsTheFlagsDo) {
    using S = CorvaneStatusCategory;
    struct Case {
        S accountState;
        std::vector<S> matching;
    };
    const Case cases[] = {{S::new_, {S::safe, S::new_}},
                          {S::newBreach, {S::new_, S::newBreach}},
                          {S::oldBreach, {S::oldBreach}},
                          {S::safe, {S::safe}}};
    for (const auto& c : cases) {
        viztest::AccountOptions given;
        given.state = c.accountState;
        const auto account = viztest::account(given);
        for (auto predicate : {S::safe, S::new_, S::oldBreach, S::newBreach}) {
            // Turns the list of matches into an expected yes or no, so the pairs left out of the
            // table are checked as rejections. Four states against four predicates make sixteen
            // checks.
            const bool expected = std::count(c.matching.begin(), c.matching.end(), predicate) > 0;
            EXPECT_EQ(filteringMethod(predicate)(account), expected)
                << toString(c.accountState) << " against " << toString(predicate);
        }
    }
}

TEST(CorvaneEmailCategory, PositionNamesTheMailboxAndPicksItsColour) {
    EXPECT_EQ(CorvaneEmailCategory::email(0, "a@example.com").rawValue(), "0");
    EXPECT_EQ(CorvaneEmailCategory::email(1, "").rawValue(), "1");
    // Equality goes by position and ignores the address: two addresses at position 0 are equal,
    // and one address at positions 0 and 1 is not.
    EXPECT_EQ(CorvaneEmailCategory::email(0, "a@example.com"), CorvaneEmailCategory::email(0, "b@example.com"));
    EXPECT_FALSE(CorvaneEmailCategory::email(0, "a") == CorvaneEmailCategory::email(1, "a"));
    const std::uint32_t palette[] = {0x1A9C79, 0xF6C41F, 0xFF00FF, 0x9E005D};
    for (int position = 0; position < 4; ++position) {
        EXPECT_EQ(CorvaneEmailCategory::email(position, "").color(), ui::Color::rgb(palette[position]));
    }
    // The palette has four colours, for positions 0 to 3. Position 4 is the first one past it and
    // gets black instead of starting again at the first colour.
    EXPECT_EQ(CorvaneEmailCategory::email(4, "").color(), ui::Color::blackColor());
}
