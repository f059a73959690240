/*
 * Checks how observers are registered, called and removed, with a fresh centre in each test. The
 * tokens returned by addObserver are kept in named variables, because destroying or cancelling a
 * token removes its observer. Posting runs the blocks before post returns, so the captured
 * counters can be read on the next line.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/NotificationCenter.h"

using platform::Notification;
using platform::NotificationCenter;

TEST(NotificationCenter, DeliversByNameWithUserInfoInRegistrationOrder) {
    auto center = NotificationCenter::create();
    std::vector<std::string> seen;
    auto first = center->addObserver("AppTimeout", [&](const Notification& n) { seen.push_back("1:" + n.name); });
    auto other = center->addObserver("Other", [&](const Notification&) { seen.push_back("other"); });
    auto second = center->addObserver(
        "AppTimeout", [&](const Notification& n) { seen.push_back("2:" + n.userInfo.value("type", std::string())); });
    center->post("AppTimeout", {{"type", "scannedAccountChanged"}});
    EXPECT_EQ(seen, (std::vector<std::string>{"1:AppTimeout", "2:scannedAccountChanged"}));
}

TEST(NotificationCenter, DestroyedTokenUnregistersEvenDuringDelivery) {
    auto center = NotificationCenter::create();
    int calls = 0;
    // Declared before the first block so that the block can capture it; it receives its
    // registration afterwards, but before the post.
    platform::NotificationToken later;
    auto first = center->addObserver("N", [&](const Notification&) {
        ++calls;
        later.cancel();  // removed while the post is under way: not called
    });
    later = center->addObserver("N", [&](const Notification&) { calls += 100; });
    center->post("N");
    EXPECT_EQ(calls, 1);
    {
        auto scoped = center->addObserver("N", [&](const Notification&) { calls += 10; });
    }
    // Both posts reach only the first observer, so calls goes 0, 1, 2. A cancelled or destroyed
    // token that still delivered would show up as an extra 100 or 10.
    center->post("N");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(center->observerCount("N"), 1u);
}

TEST(NotificationCenter, TokenOutlivingItsCenterIsHarmless) {
    platform::NotificationToken token;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    {
        auto center = NotificationCenter::create();
        token = center->addObserver("N", [captured](const Notification&) { ++*captured; });
        // Leaves the block's copy as the only owner, so the weak pointer tells whether the block
        // itself still exists.
        captured.reset();
        EXPECT_FALSE(watch.expired()) << "the centre keeps the block while it lives";
    }
    EXPECT_TRUE(watch.expired()) << "the block goes with its centre";
    token.cancel();
    // A new centre numbers its observers from the start again; the stale token must not remove one of them.
    auto other = NotificationCenter::create();
    auto kept = other->addObserver("N", [](const Notification&) {});
    token = platform::NotificationToken();
    EXPECT_EQ(other->observerCount("N"), 1u);
}
