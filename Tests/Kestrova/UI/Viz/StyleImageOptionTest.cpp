/*
 * Pins the text keys that identify styled marker images. Each option yields a fragment, and a
 * StyleImageOptions sorts its fragments and joins them with "|", so the order in which options
 * were added does not reach the key. A set holds one option per kind, and setting another of that
 * kind replaces it. VizImage carries such a set beside its image, and that set gives the image its
 * key.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/Viz/CorvaneDomainCategory.h"
#include "Kestrova/UI/Viz/CorvaneEmailCategory.h"
#include "Kestrova/UI/Viz/CorvanePersonalDataCategory.h"
#include "Kestrova/UI/Viz/CorvaneStatusCategory.h"
#include "Kestrova/UI/Viz/StyleImageOption.h"

using O = StyleImageOption;

namespace {
O financesLens() { return O::lens(domainLens(CorvaneDomainCategory::finances)); }
O safeLens() { return O::lens(viz::LensType::state(CorvaneStatusDataCategory::make(CorvaneStatusCategory::safe))); }
}  // namespace

TEST(StyleImageOption, FragmentsOfSingleOptions) {
    struct Case {
        O option;
        std::string key;
    };
    // Names, addresses, ids and filters are wrapped in a labelled bracket, but a colour is its
    // bare text. A lens gives its kind and raw value. The last row shows that text goes in
    // unchanged, even when it contains "|" or brackets.
    const Case cases[] = {
        {O::name("a"), "name[a]"},
        {O::url("a"), "url[a]"},
        {O::color("a"), "a"},
        {O::id("a"), "id[a]"},
        {O::filter("new"), "filter[new]"},
        {financesLens(), "domain-finances"},
        {safeLens(), "state-safe"},
        {O::lens(viz::LensType::personalData(makeDataCategory(CorvanePersonalDataCategory::other))), "pd-Other"},
        {O::lens(viz::LensType::email(CorvaneEmailCategory::email(0, "a@b").makeDataCategory())), "email-0"},
        {O::name("a|b[c]"), "name[a|b[c]]"},
    };
    for (const auto& c : cases) EXPECT_EQ(StyleImageOptions({c.option}).key(), c.key);
}

TEST(StyleImageOption, KeysOfSetsAreSortedAndJoined) {
    EXPECT_EQ(StyleImageOptions().key(), "");
    // The image may be null; its options still work and start out empty.
    EXPECT_EQ(VizImage(nullptr).options.key(), "");
    EXPECT_EQ(StyleImageOptions({O::name("a"), financesLens(), O::selected()}).key(), "domain-finances|name[a]|sel");
    // Selected and deselected are two separate kinds, so a set can hold both and neither pushes
    // the other out.
    EXPECT_EQ(StyleImageOptions({O::selected(), O::deselected()}).key(), "desel|sel");
    EXPECT_EQ(StyleImageOptions({O::grayscale(), O::groupSelected(), O::logo()}).key(), "gray|grpsel|logo");
    EXPECT_EQ(StyleImageOptions({O::url("a"), O::id("a"), O::filter("new"), O::letterDefault()}).key(),
              "filter[new]|id[a]|letDef|url[a]");
    // The sort is by character code, which puts capitals before lower case, so "White" precedes
    // "back".
    EXPECT_EQ(StyleImageOptions({O::color("White"), O::back()}).key(), "White|back");
    EXPECT_EQ(StyleImageOptions({O::back(), O::logo()}).key(), StyleImageOptions({O::logo(), O::back()}).key());
}

TEST(StyleImageOption, SettingReplacesTheSameKindInPlace) {
    StyleImageOptions options({financesLens(), O::back()});
    // A domain lens and a state lens are both of the lens kind, so the new one takes over the old
    // one's place at index 0.
    options.set(safeLens());
    EXPECT_EQ(options.options.size(), 2u);
    EXPECT_EQ(options.key(), "back|state-safe");
    EXPECT_EQ(options.options.front(), safeLens());

    StyleImageOptions selected({O::selected()});
    selected.set(O::deselected());
    EXPECT_EQ(selected.key(), "desel|sel");

    StyleImageOptions named({O::name("b")});
    named.set(O::name("a"));
    EXPECT_EQ(named.key(), "name[a]");

    // The last duplicate wins but keeps the first one's position: "b" replaces "a" at index 0 and
    // the logo stays at index 1.
    const StyleImageOptions lastWins({O::name("a"), O::logo(), O::name("b")});
    ASSERT_EQ(lastWins.options.size(), 2u);
    EXPECT_EQ(lastWins.options[0], O::name("b"));
    // The second argument is set on top of the list and so replaces the id "x".
    EXPECT_EQ(StyleImageOptions({O::id("x")}, O::id("a")).key(), "id[a]");

    VizImage image(nullptr);
    image.set(O::id("a"));
    EXPECT_EQ(image.options.key(), "id[a]");
    // Setting a list goes through the same replacement, so repeating an option does not lengthen
    // the key.
    image.set(std::vector<O>{O::id("a")});
    EXPECT_EQ(image.options.key(), "id[a]");
}

TEST(StyleImageOption, KindsAndEquality) {
    EXPECT_TRUE(financesLens().isSameOption(
        O::lens(viz::LensType::email(CorvaneEmailCategory::email(0, "").makeDataCategory()))));
    EXPECT_FALSE(O::id("a").isSameOption(O::letterDefault()));
    EXPECT_TRUE(O::name("a").isSameOption(O::name("b")));
    EXPECT_FALSE(O::name("a") == O::name("b"));
    // Equality follows the fragment: a colour whose text is "back" equals the back option. Avoid
    // giving a colour the text of another option.
    EXPECT_EQ(O::color("back"), O::back());
    EXPECT_FALSE(O::selected().isSameOption(O::groupSelected()));
}
