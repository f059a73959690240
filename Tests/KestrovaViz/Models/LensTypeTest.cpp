/*
 * Covers the lens type, which pairs a kind such as domain or state with a category, along with the
 * default category and the personal data record. Two lenses are equal when their kinds match and
 * their raw values are the same text under Unicode canonical equivalence, and their hashes have to
 * follow the same rule.
 */
#include <gtest/gtest.h>

#include "KestrovaViz/Models/LensType.h"
#include "KestrovaViz/Models/PersonalData.h"
#include "Tests/KestrovaViz/Support/AccountFactory.h"

using viz::LensType;
using viztest::category;

TEST(LensType, EqualityFollowsKindAndRawValueNotConcreteType) {
    const auto other = std::make_shared<const viztest::OtherTextCategory>("Finances");
    EXPECT_EQ(LensType::domain(category("Finances")), LensType::domain(other));
    // Equal lenses need equal hashes, or a hashed container would keep both as separate keys.
    EXPECT_EQ(LensType::domain(category("Finances")).hashValue(), LensType::domain(other).hashValue());
    EXPECT_FALSE(LensType::domain(category("Finances")) == LensType::personalData(category("Finances")));
    // Upper and lower case count as different text, so "Finances" and "finances" are two lenses.
    EXPECT_FALSE(LensType::domain(category("Finances")) == LensType::domain(category("finances")));
    // The built-in category gets no special treatment: a text category that happens to read "none"
    // equals it.
    EXPECT_EQ(LensType::domain(viz::makeDataCategory(viz::DefaultDataCategory::none)),
              LensType::domain(category("none")));
}

TEST(LensType, KeyTextJoinsKindPrefixAndRawValue) {
    EXPECT_EQ(LensType::state(category("safe")).keyText(), "state-safe");
    // The prefix is "personal", shorter than the name of the kind, so the key cannot be built from
    // that name.
    EXPECT_EQ(LensType::personalData(category("health")).keyText(), "personal-health");
    EXPECT_EQ(LensType::domain(category("x")).keyText(), "domain-x");
    EXPECT_EQ(LensType::email(category("x")).keyText(), "email-x");
    const auto lens = LensType::email(category("Work"));
    EXPECT_EQ(lens.rawValue(), lens.category()->rawValue());
}

TEST(LensType, CanonicallyEquivalentRawValuesAreEqual) {
    // "é" precomposed (U+00E9) and as "e" with a combining acute (U+0065 U+0301).
    const auto composed = LensType::domain(category("Caf\xC3\xA9"));
    const auto decomposed = LensType::domain(category("Cafe\xCC\x81"));
    EXPECT_EQ(composed, decomposed);
    // The two spellings differ in their bytes, so a hash over the raw bytes would tell them apart
    // although they are equal.
    EXPECT_EQ(composed.hashValue(), decomposed.hashValue());
    EXPECT_TRUE(*category("Caf\xC3\xA9") == *category("Cafe\xCC\x81"));
    // Only different encodings of the same character are matched; a missing accent still makes
    // another text.
    EXPECT_FALSE(*category("Cafe") == *category("Caf\xC3\xA9"));
}

TEST(DefaultDataCategory, OnlyNoneIsARawValue) {
    EXPECT_EQ(viz::defaultDataCategoryFromString("none"), viz::DefaultDataCategory::none);
    // The match is exact, so another case or an empty string gives no category.
    EXPECT_FALSE(viz::defaultDataCategoryFromString("None"));
    EXPECT_FALSE(viz::defaultDataCategoryFromString(""));
    EXPECT_EQ(viz::makeDataCategory(viz::DefaultDataCategory::none)->rawValue(), "none");
}

TEST(PersonalData, SharedDefaultsToFalseAndFieldsCanBeReplaced) {
    viz::PersonalData item(LensType::personalData(category("contact")), {"email"});
    EXPECT_FALSE(item.shared());
    // The list is replaced as a whole: "email" is gone and two new entries remain.
    item.fields = {"phone", "address"};
    EXPECT_EQ(item.fields.size(), 2u);
    EXPECT_TRUE(viz::PersonalData(LensType::personalData(category("contact")), {}, true).shared());
}
