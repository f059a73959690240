/*
 * Covers the two steps that turn accounts into a sectioned list: a comparator orders them, then a
 * grouping function cuts the ordered list into sections of index paths. sortFunction and
 * groupFunction pick the pair for a SortType. Grouping compares neighbours only, so it depends on
 * the sort having run first. The helpers build accounts that differ in one property and perhaps
 * the name, which the comparators use to break ties.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Viz/SortType.h"
#include "Platform/Time/Calendar.h"
#include "Tests/Kestrova/UI/Viz/VizTestAccounts.h"

namespace {

using viztest::AccountOptions;

// The shared default name suits the grouping tests, where only the category matters. Sorting tests
// pass names to show whether category or name decides.
viz::VizUserAccount withCategory(CorvaneDomainCategory category, std::string name = "x") {
    AccountOptions given;
    given.category = category;
    given.name = std::move(name);
    return viztest::account(given);
}

// A wall time of the device's zone, the zone the day texts are made in.
platform::Date day(int year, int month, int dayOfMonth, int hour = 12) {
    platform::DateComponents components;
    components.year = year;
    components.month = month;
    components.day = dayOfMonth;
    components.hour = hour;
    // The result is dereferenced unchecked, so the arguments must form a real date.
    return *platform::Calendar(platform::CalendarIdentifier::gregorian, platform::TimeZone::current()).date(components);
}

// Passing nullopt makes an account without a creation date, which sorting and grouping treat as a
// case of its own.
viz::VizUserAccount created(std::optional<platform::Date> date, std::string name = "x") {
    AccountOptions given;
    given.created = date;
    given.name = std::move(name);
    return viztest::account(given);
}

viz::VizUserAccount withPersonalData(bool has, std::string name = "x") {
    AccountOptions given;
    given.name = std::move(name);
    if (has) {
        // The entry has no fields: its presence alone makes the account count as having personal
        // data.
        given.personalData.emplace_back(
            viz::LensType::personalData(makeDataCategory(CorvanePersonalDataCategory::other)),
            std::vector<std::string>{});
    }
    return viztest::account(given);
}

// Reduces the groups to their lengths, for checks where only the position of the cuts matters.
std::vector<std::size_t> sizes(const IndexPathGroups& groups) {
    std::vector<std::size_t> result;
    for (const auto& group : groups) result.push_back(group.size());
    return result;
}

}  // namespace

TEST(SortType, NameOrderIgnoresCaseAndPutsNamelessFirstBothWays) {
    const auto one = viztest::named("account1");
    const auto two = viztest::named("account2");
    EXPECT_TRUE(sortAz(one, two));
    EXPECT_FALSE(sortAz(two, one));
    // The names differ only in case, so neither account goes before the other.
    EXPECT_FALSE(sortAz(viztest::named("Account1"), one));
    EXPECT_FALSE(sortAz(one, viztest::named("Account1")));
    EXPECT_TRUE(sortAz(viztest::named(std::nullopt), one));
    EXPECT_TRUE(sortAz(one, viztest::named(std::nullopt)));
}

TEST(SortType, CategoryOrderThenNames) {
    using C = CorvaneDomainCategory;
    EXPECT_TRUE(sortCategory(withCategory(C::finances, "a"), withCategory(C::finances, "b")));
    EXPECT_FALSE(sortCategory(withCategory(C::finances, "b"), withCategory(C::finances, "a")));
    // The names run against the categories here, which proves that the category is compared first:
    // "z" in finances precedes "a" in other.
    EXPECT_TRUE(sortCategory(withCategory(C::finances, "z"), withCategory(C::other, "a")));
    EXPECT_FALSE(sortCategory(withCategory(C::other, "a"), withCategory(C::finances, "z")));
    auto foreign = withCategory(C::finances, "b");
    // The lens now carries a personal data category, so the account has no domain category to
    // compare. It lands after the other account, which is also the order of their names, "a"
    // before "b".
    foreign.setDomainCategory(viz::LensType::domain(makeDataCategory(CorvanePersonalDataCategory::other)));
    EXPECT_FALSE(sortCategory(foreign, withCategory(C::other, "a")));
    EXPECT_TRUE(sortCategory(withCategory(C::other, "a"), foreign));
}

TEST(SortType, LaterDayFirstAndSameDayByName) {
    const auto june = created(day(2015, 6, 29), "b");
    const auto may = created(day(2015, 5, 21), "a");
    EXPECT_TRUE(sortBrandCreation(june, may));
    EXPECT_FALSE(sortBrandCreation(may, june));
    // Both times fall on 29 June, at 1:00 and 23:00. Only the day counts, so the names decide and
    // "a" precedes "z" whatever the hour.
    const auto morning = created(day(2015, 6, 29, 1), "z");
    const auto evening = created(day(2015, 6, 29, 23), "a");
    EXPECT_TRUE(sortBrandCreation(evening, morning));
    EXPECT_FALSE(sortBrandCreation(morning, evening));
    const auto undated = created(std::nullopt, "a");
    // An undated account goes before a dated one. Its name "a" also precedes "b", so this pair
    // alone does not show which of the two decides.
    EXPECT_TRUE(sortBrandCreation(undated, june));
    EXPECT_FALSE(sortBrandCreation(june, undated));
    const auto nothing = viztest::named(std::nullopt);
    EXPECT_TRUE(sortBrandCreation(nothing, june));
    EXPECT_TRUE(sortBrandCreation(june, nothing));
}

TEST(SortType, PersonalDataFirstThenNames) {
    // Having personal data outweighs the name, so "z" with data precedes "a" without. Names decide
    // only between accounts that are alike in this.
    EXPECT_TRUE(sortPrivacyPolicy(withPersonalData(true, "z"), withPersonalData(false, "a")));
    EXPECT_FALSE(sortPrivacyPolicy(withPersonalData(false, "a"), withPersonalData(true, "z")));
    EXPECT_TRUE(sortPrivacyPolicy(withPersonalData(true, "a"), withPersonalData(true, "b")));
    EXPECT_FALSE(sortPrivacyPolicy(withPersonalData(false, "b"), withPersonalData(false, "a")));
}

TEST(SortType, GroupingsCutSortedListsIntoSections) {
    using C = CorvaneDomainCategory;
    for (auto sort : {SortType::az, SortType::category, SortType::brandCreation, SortType::privacyPolicy}) {
        // An empty list gives one empty section, not zero sections, for each sort order.
        EXPECT_EQ(groupFunction(sort)({}), IndexPathGroups{{}}) << description(sort);
    }
    const auto a = viztest::named("a");
    // A path is a section and an item within it. The A-Z grouping puts its accounts in a single
    // section.
    EXPECT_EQ(groupAz({a, a, a}), (IndexPathGroups{{{0, 0}, {0, 1}, {0, 2}}}));
    // Item numbers restart in each section: the third account opens section 1 and becomes {1, 0},
    // not {1, 2}.
    EXPECT_EQ(groupCategory({withCategory(C::finances), withCategory(C::finances), withCategory(C::other)}),
              (IndexPathGroups{{{0, 0}, {0, 1}}, {{1, 0}}}));
    EXPECT_EQ(sizes(groupPrivacyPolicy({withPersonalData(true), withPersonalData(true), withPersonalData(false)})),
              (std::vector<std::size_t>{2, 1}));
    const auto dayD = day(2015, 6, 29);
    const auto dayE = day(2015, 5, 21);
    // An undated account at the front gets a section of its own, cut off from the first dated one.
    EXPECT_EQ(sizes(groupBrandCreation({created(std::nullopt), created(dayD), created(dayD)})),
              (std::vector<std::size_t>{1, 2}));
    // After a dated account, an undated one makes no cut and stays in that section. The next dated
    // account, from another day, then opens section 1.
    EXPECT_EQ(groupBrandCreation({created(dayD), created(std::nullopt), created(dayE)}),
              (IndexPathGroups{{{0, 0}, {0, 1}}, {{1, 0}}}));

    auto uncategorised = withCategory(C::finances);
    uncategorised.setDomainCategory(viz::LensType::domain(makeDataCategory(CorvanePersonalDataCategory::other)));
    // An account without a domain category joins the finances account that follows it, where an
    // undated account at the front stands alone.
    EXPECT_EQ(sizes(groupCategory({uncategorised, withCategory(C::finances), withCategory(C::other)})),
              (std::vector<std::size_t>{2, 1}));
    // The list is deliberately unsorted: the two finances accounts are not neighbours, so they end
    // up in separate sections instead of being gathered into one.
    EXPECT_EQ(sizes(groupCategory({withCategory(C::finances), withCategory(C::other), withCategory(C::finances)})),
              (std::vector<std::size_t>{1, 1, 1}));
}

TEST(SortType, TitlesAndFunctionsPerCase) {
    EXPECT_EQ(description(SortType::az), "A-Z");
    EXPECT_EQ(description(SortType::brandCreation), "Date Discovered");
    const auto one = viztest::named("account1");
    const auto two = viztest::named("account2");
    EXPECT_TRUE(sortFunction(SortType::az)(one, two));
    EXPECT_EQ(groupFunction(SortType::az)({one, two}).size(), 1u);
}
