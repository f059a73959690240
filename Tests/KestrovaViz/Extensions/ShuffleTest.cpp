/*
 * Checks that shuffling only reorders its input, with shuffled() returning a copy and shuffle()
 * working in place, also on a list without random access. Sources with the same seed must give the
 * same order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <list>
#include <map>

#include "KestrovaViz/Extensions/Shuffle.h"

TEST(Shuffle, KeepsTheElementsAndRepeatsWithTheSeed) {
    const std::vector<int> input{1, 2, 2, 3, 4, 5, 6, 7, 8, 9};
    viz::RandomSource first(3), second(3);
    const auto a = viz::shuffled(input, first);
    EXPECT_EQ(a, viz::shuffled(input, second));
    EXPECT_TRUE(std::is_permutation(a.begin(), a.end(), input.begin()));
    EXPECT_EQ(input, (std::vector<int>{1, 2, 2, 3, 4, 5, 6, 7, 8, 9}));

    std::list<int> linked(input.begin(), input.end());
    viz::shuffle(linked, first);
    EXPECT_TRUE(std::is_permutation(linked.begin(), linked.end(), input.begin()));
}

TEST(Shuffle, ShortCollectionsDrawNothing) {
    viz::RandomSource used(5), untouched(5);
    std::vector<int> empty, one{1};
    viz::shuffle(empty, used);
    viz::shuffle(one, used);
    EXPECT_EQ(one, std::vector<int>{1});
    // Both sources share a seed, so equal next numbers prove that shuffling zero or one element
    // took nothing from the used one.
    EXPECT_EQ(used.next(), untouched.next());
}

TEST(Shuffle, EveryOrderOfThreeIsAboutEquallyLikely) {
    viz::RandomSource random(11);
    std::map<std::vector<int>, int> seen;
    for (int i = 0; i < 6000; ++i) ++seen[viz::shuffled(std::vector<int>{1, 2, 3}, random)];
    ASSERT_EQ(seen.size(), 6u);
    for (const auto& [order, times] : seen) {
        // 6000 rounds over 6 orders average 1000 each, and the bounds allow 15 percent either way.
        EXPECT_GT(times, 850);
        EXPECT_LT(times, 1150);
    }
}
