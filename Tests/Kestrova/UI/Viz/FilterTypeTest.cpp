/*
 * Pins the filters offered to the user: which ones the lists contain, what each kind reports about
 * itself, when two are equal, and which accounts their filterMethod accepts. A filter may carry a
 * domain category or a personal data field, and a FilterSelection pairs it with a sort order. The
 * predicate test builds accounts with viztest and calls the returned function on them.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Viz/FilterType.h"
#include "Tests/Kestrova/UI/Viz/VizTestAccounts.h"

using C = CorvaneDomainCategory;
using F = CorvanePersonalDataFieldCategory;

TEST(FilterType, ListsOfFilters) {
    const auto all = FilterType::allFilters();
    // Eight domain categories and three attribute filters make eleven. The all filter and the
    // personal data filters are not in this list. The assertion also guards the fixed indexes
    // below.
    ASSERT_EQ(all.size(), 11u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(all[i].category(), allDomainCategories()[i]);
    EXPECT_EQ(all[8], FilterType::new_());
    EXPECT_EQ(all[9], FilterType::breached());
    EXPECT_EQ(all[10], FilterType::favorite());
    // The comparison covers order as well as content. Unlike allFilters, this list starts with all
    // and includes a personal data filter, but finances is its only category.
    const std::vector<FilterType> highlight{FilterType::all(),
                                            FilterType::new_(),
                                            FilterType::personalData(F::location),
                                            FilterType::breached(),
                                            FilterType::category(C::finances),
                                            FilterType::favorite()};
    EXPECT_EQ(FilterType::highlightFilters(), highlight);
}

TEST(FilterType, MembersPerCase) {
    struct Case {
        FilterType filter;
        std::string title;
        std::string key;
        std::uint32_t color;
        bool isAll;
        bool isAttribute;
    };
    // The key names the kind of filter and not its value: finances has the title "Financial" but
    // the key "cat". Both filters that carry a value are 0xFFFFFF, while the other four have
    // colours of their own. Being all is separate from being an attribute filter.
    const Case cases[] = {
        {FilterType::category(C::finances), "Financial", "cat", 0xFFFFFF, false, false},
        {FilterType::personalData(F::ssn), "ssn", "pd", 0xFFFFFF, false, false},
        {FilterType::all(), "All", "all", 0x5FB7FF, true, false},
        {FilterType::new_(), "New", "new", 0x94D60A, false, true},
        {FilterType::breached(), "Breach", "breach", 0xFF064D, false, true},
        {FilterType::favorite(), "Fave", "fav", 0xFF8706, false, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.filter.title(), c.title);
        EXPECT_EQ(c.filter.selectionTitle(), c.key) << c.title;
        EXPECT_EQ(c.filter.color(), ui::Color::rgb(c.color)) << c.title;
        EXPECT_EQ(c.filter.isAll(), c.isAll) << c.title;
        EXPECT_EQ(c.filter.isAttributeFilter(), c.isAttribute) << c.title;
        // Each optional is filled exactly when the filter is of that kind, so a caller can test
        // the optional instead of the kind.
        EXPECT_EQ(c.filter.category().has_value(), c.filter.kind() == FilterType::Kind::category) << c.title;
        EXPECT_EQ(c.filter.personalData().has_value(), c.filter.kind() == FilterType::Kind::personalData) << c.title;
    }
    EXPECT_EQ(FilterType::category(C::finances).category(), C::finances);
    EXPECT_EQ(FilterType::personalData(F::ssn).personalData(), F::ssn);
    EXPECT_EQ(FilterType::unselectedColor(), ui::Color::rgb(0x45B3DC));
}

TEST(FilterType, EqualityByTitle) {
    EXPECT_EQ(FilterType::category(C::finances), FilterType::category(C::finances));
    EXPECT_FALSE(FilterType::category(C::finances) == FilterType::category(C::health));
    EXPECT_FALSE(FilterType::all() == FilterType::new_());
    const auto allAz = FilterSelection::any(FilterType::all(), SortType::az);
    EXPECT_EQ(allAz, FilterSelection::any(FilterType::all(), SortType::az));
    // A selection is equal only if both parts are: the same filter with another sort order is a
    // different selection, and so is another filter with the same order.
    EXPECT_FALSE(allAz == FilterSelection::any(FilterType::all(), SortType::category));
    EXPECT_FALSE(allAz == FilterSelection::any(FilterType::new_(), SortType::az));
}

// The category, state and favourite flag are left at the defaults of AccountOptions. The
// expectations depend on these being finances, safe and not a favourite, so changing the defaults
// breaks this test.
TEST(FilterType, PredicatesOnASafeFinancesAccountWithASocialSecurityNumber) {
    viztest::AccountOptions given;
    given.personalData.emplace_back(
        viz::LensType::personalData(makeDataCategory(CorvanePersonalDataCategory::personal)),
        std::vector<std::string>{"name", "social security number"});
    const auto account = viztest::account(given);
    EXPECT_TRUE(FilterType::all().filterMethod()(account));
    EXPECT_TRUE(FilterType::category(C::finances).filterMethod()(account));
    // The entry's category is personal; the filter passes because of the field "social security
    // number", and "name" beside it does not matter.
    EXPECT_TRUE(FilterType::personalData(F::ssn).filterMethod()(account));
    EXPECT_FALSE(FilterType::new_().filterMethod()(account));
    EXPECT_FALSE(FilterType::breached().filterMethod()(account));
    EXPECT_FALSE(FilterType::favorite().filterMethod()(account));
    EXPECT_FALSE(FilterType::category(C::health).filterMethod()(account));

    // One state serves two filters: newBreach is both new and breached, so new_ and breached
    // accept the same account.
    given.state = CorvaneStatusCategory::newBreach;
    given.favorite = true;
    const auto flagged = viztest::account(given);
    EXPECT_TRUE(FilterType::new_().filterMethod()(flagged));
    EXPECT_TRUE(FilterType::breached().filterMethod()(flagged));
    EXPECT_TRUE(FilterType::favorite().filterMethod()(flagged));
}
