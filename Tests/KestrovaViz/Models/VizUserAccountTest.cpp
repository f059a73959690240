/*
 * Checks the account record: defaults for absent fields, identity, values derived on reading,
 * independence of copies and the first letter. The constructor takes id, name, state, domains,
 * domain category, personal data, email and email category, with the favourite flag as an optional
 * last argument. Logo, date and best domain are set afterwards. A record behaves as a value,
 * although copies share part of their storage until a write.
 */
#include <gtest/gtest.h>

#include <functional>
#include <unordered_set>

#include "KestrovaViz/Models/VizUserAccount.h"
#include "Tests/KestrovaViz/Support/AccountFactory.h"

using viz::LensType;
using viz::VizUserAccount;
using viztest::category;

TEST(VizUserAccount, MissingCategoriesBecomeNoneInTheirOwnLens) {
    // The null category pointers are the domain and email categories. Each becomes "none" but
    // keeps its own lens kind, so the two defaults can still be told apart.
    VizUserAccount record("1", "Shop", viztest::safeState(), {}, nullptr, {}, std::nullopt, nullptr);
    EXPECT_EQ(record.domainCategory().kind(), LensType::Kind::domain);
    EXPECT_EQ(record.domainCategory().rawValue(), "none");
    EXPECT_EQ(record.emailCategory().kind(), LensType::Kind::email);
    EXPECT_EQ(record.emailCategory().rawValue(), "none");
    EXPECT_FALSE(record.hasPersonalData());
    EXPECT_TRUE(record.personalDataCategories().empty());
    EXPECT_FALSE(record.favorite());
    EXPECT_FALSE(record.logoUrl());
    EXPECT_FALSE(record.createdDate());
    EXPECT_FALSE(record.bestDomain());
    EXPECT_FALSE(record.domain());
}

TEST(VizUserAccount, DomainIsTheFirstDomainNotTheBestOne) {
    VizUserAccount record("1", "Shop", viztest::safeState(), {"a.com", "b.com"}, category("Shopping"), {}, "me@x.com",
                          category("Work"), true);
    // The best domain is stored separately: setting it neither reorders the domains nor changes
    // domain(), which reads the first of them.
    record.setBestDomain("b.com");
    EXPECT_EQ(record.domain(), "a.com");
    EXPECT_TRUE(record.favorite());
    EXPECT_EQ(record.emailCategory(), LensType::email(category("Work")));
}

TEST(VizUserAccount, IdentityIsTheObjectIdAlone) {
    auto a = viztest::account("1", "Shopping", "Alpha");
    // Category, name and favourite flag differ while the id matches. Hashes have to agree for
    // equal records, or the unordered set would hold both.
    auto b = viztest::account("1", "Travel", "Beta", {}, true);
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hashValue(), b.hashValue());
    EXPECT_FALSE(a == viztest::account("2", "Shopping", "Alpha"));
    std::unordered_set<VizUserAccount> set{a, b};
    EXPECT_EQ(set.size(), 1u);
}

TEST(VizUserAccount, DerivedValuesFollowTheStoredFields) {
    auto record =
        viztest::account("1", "Shopping", "Alpha",
                         {viztest::personal("health"), viztest::personal("contact"), viztest::personal("health")});
    // The list keeps repeats and input order, so "health" appears both first and third.
    ASSERT_EQ(record.personalDataCategories().size(), 3u);
    EXPECT_EQ(record.personalDataCategories()[2].rawValue(), "health");
    EXPECT_TRUE(record.hasPersonalData());

    EXPECT_FALSE(record.hasBreach());
    // The breach flag comes from the state at the time of the call, so replacing the state is
    // enough to change it.
    record.setState(viztest::breachedState());
    EXPECT_TRUE(record.hasBreach());

    const auto lens = LensType::personalData(category("Travel"));
    // The stored lens comes back as given, with its kind, and is not turned into a domain lens.
    record.setDomainCategory(lens);
    EXPECT_EQ(record.domainCategory().kind(), LensType::Kind::personalData);
    EXPECT_EQ(record.domainCategory().rawValue(), "Travel");

    auto copy = record;
    copy.setName("Changed");
    EXPECT_EQ(record.name(), "Alpha");
}

// Copies of a record share its mailbox, logo, date and best domain until one of them writes: each write must reach
// the copy it was made on alone, whether the record had those fields or none of them yet.
TEST(VizUserAccount, AWriteToACopyLeavesTheOtherCopiesAsTheyWere) {
    const auto date = platform::Date::fromTimeIntervalSince1970(1.5e9);
    VizUserAccount full("1", "Shop", viztest::safeState(), {}, nullptr, {}, "me@x.com", category("Work"));
    full.setLogoUrl("https://x.com/logo.png");
    full.setCreatedDate(date);
    full.setBestDomain("x.com");
    // Has none of the shared fields set, so a write has to give the copy storage of its own
    // instead of changing a common empty one.
    const VizUserAccount bare("2", "Bare", viztest::safeState(), {}, nullptr, {}, std::nullopt, nullptr);

    // Each case pairs a write with a check for the value it wrote. These values differ from those
    // in both originals, so finding one in an original means that the write leaked.
    const struct {
        const char* field;
        std::function<void(VizUserAccount&)> write;
        std::function<bool(const VizUserAccount&)> written;
    } cases[] = {
        {"email", [](auto& r) { r.setEmail("other@y.com"); }, [](const auto& r) { return r.email() == "other@y.com"; }},
        {"email category", [](auto& r) { r.setEmailCategory(LensType::email(category("Home"))); },
         [](const auto& r) { return r.emailCategory().rawValue() == "Home"; }},
        {"logo", [](auto& r) { r.setLogoUrl("https://y.com/logo.png"); },
         [](const auto& r) { return r.logoUrl() == "https://y.com/logo.png"; }},
        {"date", [](auto& r) { r.setCreatedDate(platform::Date::fromTimeIntervalSince1970(2e9)); },
         [](const auto& r) { return r.createdDate() == platform::Date::fromTimeIntervalSince1970(2e9); }},
        {"best domain", [](auto& r) { r.setBestDomain("y.com"); },
         [](const auto& r) { return r.bestDomain() == "y.com"; }},
    };
    const VizUserAccount* originals[] = {&full, &bare};
    for (const auto& c : cases) {
        for (const auto* original : originals) {
            // A new copy is taken for each write, so one case cannot hide a leak from another.
            auto copy = *original;
            c.write(copy);
            EXPECT_TRUE(c.written(copy)) << c.field;
            EXPECT_FALSE(c.written(*original)) << c.field;
        }
        // The check above covers the written field alone; these make sure that the record's other
        // shared fields survived as well.
        EXPECT_EQ(full.email(), "me@x.com") << c.field;
        EXPECT_EQ(full.emailCategory(), LensType::email(category("Work"))) << c.field;
        EXPECT_EQ(full.logoUrl(), "https://x.com/logo.png") << c.field;
        EXPECT_EQ(full.createdDate(), date) << c.field;
        EXPECT_EQ(full.bestDomain(), "x.com") << c.field;
        // Records made afterwards still start with none of them.
        const VizUserAccount fresh("3", "Fresh", viztest::safeState(), {}, nullptr, {}, std::nullopt, nullptr);
        EXPECT_FALSE(fresh.email() || fresh.logoUrl() || fresh.createdDate() || fresh.bestDomain()) << c.field;
        EXPECT_EQ(fresh.emailCategory().rawValue(), "none") << c.field;
    }
}

TEST(VizUserAccount, FirstLetterIsTheFirstWholeCharacter) {
    // A character here is what a reader sees as one, not a byte or a code point. The flag is two
    // code points of 4 bytes each, so 8 bytes are returned; "e" with its combining accent takes 1
    // + 2 = 3. A leading space counts as a character, and an absent name gives the same empty
    // string as an empty one.
    const struct {
        std::optional<std::string> name;
        std::string expected;
    } cases[] = {
        {std::nullopt, ""},
        {"", ""},
        {"amazon", "a"},
        {"9gag", "9"},
        {" space", " "},
        {"\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA flags", "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"},  // a flag: two code points
        {"e\xCC\x81tude", "e\xCC\x81"},                                                  // e + combining acute
    };
    for (const auto& c : cases) {
        VizUserAccount record("1", c.name, viztest::safeState(), {}, nullptr, {}, std::nullopt, nullptr);
        EXPECT_EQ(record.firstLetter(), c.expected) << c.name.value_or("(absent)");
    }
}
