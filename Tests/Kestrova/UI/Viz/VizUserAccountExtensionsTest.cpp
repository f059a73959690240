/*
 * Checks the free functions that read the app's own categories, personal data, initial and logo
 * key back from an account, and the iterators that walk a rendering model. The account tests build
 * a record, replace one property and look at what the lookup then returns. The model tests compare
 * paths against the group sizes they were built from, first in order and then shuffled. No layout
 * is computed, because the shared helpers set the paths directly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "Kestrova/UI/Viz/RenderingDataModelExtensions.h"
#include "Kestrova/UI/Viz/VizUserAccountExtensions.h"
#include "Tests/Kestrova/UI/Viz/VizTestAccounts.h"

namespace {

viz::PersonalData item(CorvanePersonalDataCategory category, std::vector<std::string> fields, bool shared = false) {
    return viz::PersonalData(viz::LensType::personalData(makeDataCategory(category)), std::move(fields), shared);
}

// Relies on next() giving an empty optional at the end, since nothing else stops the loop.
std::vector<viz::IndexPath> drain(RenderingDataModelIterator walk) {
    std::vector<viz::IndexPath> paths;
    while (auto path = walk.next()) paths.push_back(*path);
    return paths;
}

}  // namespace

TEST(VizUserAccountExtensions, LensesCastBackOnlyForTheAppsOwnCategories) {
    auto account = viztest::account({});
    EXPECT_EQ(corvaneDomainCategory(account), CorvaneDomainCategory::finances);
    EXPECT_EQ(corvaneStatusCategory(account), CorvaneStatusCategory::safe);
    ASSERT_TRUE(corvaneEmailCategory(account));
    EXPECT_EQ(corvaneEmailCategory(account)->emailValue(), "me@example.com");

    // The category itself is one of the app's domain categories, but it sits in a personal data
    // lens, so the lookup must give nothing.
    account.setDomainCategory(viz::LensType::personalData(makeDataCategory(CorvaneDomainCategory::finances)));
    EXPECT_EQ(corvaneDomainCategory(account), std::nullopt);
    // Now the lens kind is right and the content is wrong: a personal data category inside a
    // domain lens.
    account.setDomainCategory(viz::LensType::domain(makeDataCategory(CorvanePersonalDataCategory::other)));
    EXPECT_EQ(corvaneDomainCategory(account), std::nullopt);
    account.setEmailCategory(viz::LensType::domain(CorvaneEmailCategory::email(0, "x").makeDataCategory()));
    EXPECT_EQ(corvaneEmailCategory(account), std::nullopt);

    // A state type from outside the app. Its raw value reads like the app's own safe state, yet it
    // must not be taken for one.
    struct OtherState final : viz::StateDataCategory {
        std::string rawValue() const override { return "safe"; }
        bool hasBreach() const override { return false; }
        bool isNew() const override { return false; }
    };
    account.setState(std::make_shared<const OtherState>());
    EXPECT_EQ(corvaneStatusCategory(account), std::nullopt);
}

TEST(VizUserAccountExtensions, PersonalDataPerCategoryAndSharing) {
    viztest::AccountOptions given;
    given.personalData = {item(CorvanePersonalDataCategory::financial, {"credit card"}),
                          item(CorvanePersonalDataCategory::other, {"address"})};
    const auto account = viztest::account(given);
    // Going through the whole category list also proves that the categories not given are reported
    // as absent.
    for (auto category : allPersonalDataCategories()) {
        const bool expected =
            category == CorvanePersonalDataCategory::financial || category == CorvanePersonalDataCategory::other;
        EXPECT_EQ(hasPersonalData(account, category), expected) << toString(category);
        EXPECT_FALSE(hasPersonalData(viztest::account({}), category));
    }
    EXPECT_FALSE(hasSharedPersonalData(account));
    // The item has no fields, so only its shared flag can turn the result to true. The earlier
    // account is const and was built before this, hence the new one below.
    given.personalData.push_back(item(CorvanePersonalDataCategory::medical, {}, true));
    EXPECT_TRUE(hasSharedPersonalData(viztest::account(given)));
}

TEST(VizUserAccountExtensions, InitialAndLogoKey) {
    EXPECT_EQ(firstLetterUppercase(viztest::named("bla")), "B");
    EXPECT_EQ(firstLetterUppercase(viztest::named("")), "");
    EXPECT_EQ(firstLetterUppercase(viztest::named(std::nullopt)), "");
    auto account = viztest::account({}, "1000");
    account.setLogoUrl("https://example.com/logo.png");
    // The key is the object id even though a logo URL is set.
    EXPECT_EQ(logoUrlForCaching(account), "1000");
}

TEST(RenderingDataModelExtensions, WalksGroupByGroupThenEnds) {
    const auto a = viztest::account({});
    auto model = viztest::model({{a, a}, {a}, {a, a, a}});
    auto walk = makeIterator(model);
    const std::vector<viz::IndexPath> expected{{0, 0}, {0, 1}, {1, 0}, {2, 0}, {2, 1}, {2, 2}};
    for (const auto& path : expected) EXPECT_EQ(walk.next(), path);
    EXPECT_EQ(walk.next(), std::nullopt);
    // Asking again after the end must stay at the end instead of starting over.
    EXPECT_EQ(walk.next(), std::nullopt);

    std::vector<viz::IndexPath> ranged;
    for (const auto& path : indexPaths(model)) ranged.push_back(path);
    EXPECT_EQ(ranged, expected);
    // begin() and end() come from two separate calls, so an end has to be recognised across ranges
    // over the same model. The 6 is 2 + 1 + 3.
    EXPECT_EQ(std::distance(indexPaths(model).begin(), indexPaths(model).end()), 6);

    EXPECT_EQ(makeIterator(viztest::model({})).next(), std::nullopt);
}

TEST(RenderingDataModelExtensions, RandomizedIsAPermutation) {
    const auto a = viztest::account({});
    auto model = viztest::model({{a, a, a, a}, {a, a, a}, {a, a, a}});
    auto ordered = drain(makeIterator(model));
    ASSERT_EQ(ordered.size(), 10u);
    auto shuffledWalk = randomized(model);
    std::vector<viz::IndexPath> shuffled;
    while (auto path = shuffledWalk.next()) shuffled.push_back(*path);
    EXPECT_EQ(shuffledWalk.next(), std::nullopt);
    ASSERT_EQ(shuffled.size(), 10u);
    // The plain walk is already ascending, so sorting the shuffled paths must restore it exactly;
    // a repeated or dropped path would show up here. That the order really changed is not checked,
    // because a shuffle may return the original order.
    std::sort(shuffled.begin(), shuffled.end());
    EXPECT_EQ(shuffled, ordered);
}
