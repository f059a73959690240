/*
 * Checks that running a SphereAction moves its node and calls its callbacks later, never from
 * within run(). The tests drive the main run loop by hand, so time passes only through advance(),
 * and the node's x position tells how many moves have completed.
 */
#include <gtest/gtest.h>

#include "KestrovaViz/Models/SphereAction.h"
#include "Platform/Scene/Action.h"
#include "Platform/Scene/Node.h"
#include "Tests/Support/TestSupport.h"

namespace {

// The move is relative, one unit along x, so repeated runs add up instead of ending at the same
// place.
viz::SphereAction moveAction(std::shared_ptr<scene::Node> node, double duration,
                             std::function<void()> completion = {}) {
    return {scene::Action::moveBy({1, 0, 0}, duration), std::move(node), std::move(completion)};
}

}  // namespace

TEST(SphereAction, CompletionsRunInOrderAfterTheActionOnALaterTurn) {
    auto node = scene::Node::create();
    std::vector<std::string> calls;
    auto action = moveAction(node, 0.5, [&] { calls.push_back("completion"); });
    action.run([&] { calls.push_back("run"); });
    EXPECT_TRUE(calls.empty());
    // run() has not even put the action on the node yet; that waits for a turn of the loop.
    EXPECT_FALSE(node->hasActions());
    testsupport::runLoop().advance(0.25);
    EXPECT_TRUE(calls.empty());
    // The total is now 0.75, past the duration of 0.5. The action's own completion comes before
    // the one given to run().
    testsupport::runLoop().advance(0.5);
    EXPECT_EQ(calls, (std::vector<std::string>{"completion", "run"}));
    EXPECT_FLOAT_EQ(node->position().x, 1.0f);
}

TEST(SphereAction, ZeroDurationStillWaitsForTheMainQueue) {
    auto node = scene::Node::create();
    int runs = 0;
    auto action = moveAction(node, 0);
    action.run([&] { ++runs; });
    EXPECT_EQ(runs, 0);
    // No time is advanced here: a zero duration needs just the queued work to run.
    testsupport::runLoop().runUntilIdle();
    EXPECT_EQ(runs, 1);
}

TEST(SphereAction, EveryRunIsIndependent) {
    auto node = scene::Node::create();
    int completions = 0, runs = 0;
    auto action = moveAction(node, 0.1, [&] { ++completions; });
    action.run([&] { ++runs; });
    // Started before the first run ends; both moves still count, 1 + 1 = 2, and each run calls
    // both callbacks.
    action.run([&] { ++runs; });
    testsupport::runLoop().advance(1);
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(runs, 2);
    EXPECT_FLOAT_EQ(node->position().x, 2.0f);
}

TEST(SphereAction, RemovedActionsCallNothing) {
    auto node = scene::Node::create();
    int runs = 0;
    auto action = moveAction(node, 1, [&] { ++runs; });
    action.run([&] { ++runs; });
    testsupport::runLoop().advance(0.5);
    // Removing the action halfway drops both callbacks, so code that relies on them for cleanup
    // gets no call.
    node->removeAllActions();
    testsupport::runLoop().advance(2);
    EXPECT_EQ(runs, 0);
}
