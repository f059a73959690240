/*
 * Checks how scene actions change a node's position, scale, orientation and opacity over time. A
 * test describes actions, starts them on a fresh node, advances the shared run loop and reads the
 * node back, while completions and blocks record into locals of the test. Readings taken part way
 * matter as much as the final ones, since they show how time is divided among the parts of a
 * sequence, group or repeat.
 */
#include <gtest/gtest.h>

#include <numbers>
#include <string>
#include <vector>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Scene/Action.h"
#include "Platform/Scene/Node.h"
#include "Platform/Scene/Scene.h"
#include "Tests/Support/TestSupport.h"
#include "Tests/Support/VectorAssertions.h"

using scene::Action;
using scene::Node;
using scene::Vector3;
using testsupport::expectNear;
using testsupport::runLoop;

namespace {

// How far apart two positions may be and still count as the same here.
constexpr float tolerance = 1e-4f;

}  // namespace

TEST(Action, SequenceAndGroupFinishWhenTheirPartsHave) {
    auto node = Node::create();
    std::vector<std::string> done;
    node->runAction(
        Action::sequence({Action::moveBy({1, 0, 0}, 0.5), Action::wait(0.25), Action::moveBy({0, 1, 0}, 0.25)}),
        [&] { done.push_back("sequence"); });
    // A group lasts as long as its longest part: the scale is finished at 0.25, but the fade holds
    // the completion back until 0.5.
    node->runAction(Action::group({Action::scaleTo(3, 0.25), Action::fadeOut(0.5)}), [&] { done.push_back("group"); });
    EXPECT_TRUE(node->hasActions());

    // These steps are exact binary fractions, so they add up to 0.5 and 1 without rounding and the
    // boundaries are hit exactly. At 0.25 the first move is half done, which gives x = 0.5.
    runLoop().advance(0.25);
    expectNear(node->position(), {0.5f, 0, 0}, tolerance);
    expectNear(node->scale(), {3, 3, 3}, tolerance);
    runLoop().advance(0.125);
    EXPECT_TRUE(done.empty());
    runLoop().advance(0.125);
    EXPECT_EQ(done, std::vector<std::string>{"group"});
    EXPECT_NEAR(node->opacity(), 0, 1e-9);
    // Time is now 0.875. The first move ended at 0.5 and the wait at 0.75, so the last move has
    // run 0.125 of its 0.25 and y is 0.5.
    runLoop().advance(0.375);
    EXPECT_EQ(done.size(), 1u);
    expectNear(node->position(), {1, 0.5f, 0}, tolerance);
    runLoop().advance(0.125);
    EXPECT_EQ(done, (std::vector<std::string>{"group", "sequence"}));
    expectNear(node->position(), {1, 1, 0}, tolerance);
    EXPECT_FALSE(node->hasActions());
}

TEST(Action, RelativeActionsOnOneNodeAddUp) {
    auto node = Node::create();
    node->runAction(Action::moveBy({2, 0, 0}, 1));
    node->runAction(Action::moveBy({0, 4, 0}, 2));
    node->runAction(Action::rotateBy(std::numbers::pi_v<float> / 2, {0, 0, 1}, 1));
    node->runAction(Action::rotateBy(std::numbers::pi_v<float> / 2, {0, 0, 1}, 1));
    // Both moves contribute to one position: after one second the first has added its whole 2 to x
    // and the second half of its 4 to y.
    runLoop().advance(1);
    expectNear(node->position(), {2, 2, 0}, tolerance);
    // Two quarter turns: a half turn.
    expectNear(node->orientation().rotate({1, 0, 0}), {-1, 0, 0}, tolerance);
    runLoop().advance(1);
    expectNear(node->position(), {2, 4, 0}, tolerance);
}

TEST(Action, RemovingActionsStopsThemWhereTheyAreAndDropsCompletions) {
    auto node = Node::create();
    int completions = 0;
    bool blockRan = false;
    node->runAction(Action::sequence({Action::moveBy({10, 0, 0}, 1), Action::run([&](Node&) { blockRan = true; })}),
                    [&] { ++completions; });
    node->runAction(Action::fadeOut(1), "fade", [&] { ++completions; });
    runLoop().advance(0.5);
    node->removeActionForKey("fade");
    EXPECT_NEAR(node->opacity(), 0.5, 1e-6);
    EXPECT_TRUE(node->hasActions());
    node->removeAllActions();
    // The position is read only after the removal, so removing must first settle the move at its
    // current half way point, 5 of 10, instead of leaving it at an older value.
    expectNear(node->position(), {5, 0, 0}, tolerance);
    runLoop().advance(5);
    expectNear(node->position(), {5, 0, 0}, tolerance);
    EXPECT_NEAR(node->opacity(), 0.5, 1e-6);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(blockRan);
    EXPECT_FALSE(node->hasActions());
}

TEST(Action, KeyedActionReplacesTheOneRunningUnderItsKey) {
    auto node = Node::create();
    int first = 0, second = 0;
    node->runAction(Action::moveBy({1, 0, 0}, 1), "move", [&] { ++first; });
    runLoop().advance(0.5);
    // The replaced move stops at x = 0.5 and its completion is dropped. The new one adds its
    // offset from there, so the end is (0.5, 1, 0) and not (1, 1, 0).
    node->runAction(Action::moveBy({0, 1, 0}, 1), "move", [&] { ++second; });
    EXPECT_NE(node->actionForKey("move"), nullptr);
    runLoop().advance(2);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    expectNear(node->position(), {0.5f, 1, 0}, tolerance);
    EXPECT_EQ(node->actionForKey("move"), nullptr);
}

TEST(Action, CompletionsNeverRunInsideRunActionEvenForZeroDuration) {
    auto node = Node::create();
    std::vector<std::string> events;
    node->runAction(
        Action::sequence({Action::run([&](Node&) { events.push_back("inline"); }),
                          Action::run([&](Node&) { events.push_back("queued"); }, platform::DispatchQueue::main())}),
        [&] { events.push_back("completion"); });
    EXPECT_TRUE(events.empty());
    runLoop().runUntilIdle();
    // The second block is handed to the main queue, and the sequence does not wait for it. The
    // completion therefore comes before "queued".
    EXPECT_EQ(events, (std::vector<std::string>{"inline", "completion", "queued"}));
}

TEST(Action, RepeatsReversalsAndTimingModes) {
    auto node = Node::create();
    auto step = Action::moveBy({1, 0, 0}, 0.5);
    int done = 0;
    // A round is one step out and one back, 0.5 + 0.5 = 1 second, so three rounds take 3 seconds.
    // At 0.5 the node is at x = 1, and at the end it is back at 0.
    node->runAction(Action::repeat(Action::sequence({step, step->reversed()}), 3), [&] { ++done; });
    runLoop().advance(0.5);
    expectNear(node->position(), {1, 0, 0}, tolerance);
    runLoop().advance(2.5);
    expectNear(node->position(), {0, 0, 0}, tolerance);
    EXPECT_EQ(done, 1);

    auto eased = Action::moveTo({0, 0, 10}, 1);
    eased->setTimingMode(Action::TimingMode::easeIn);
    node->runAction(eased);
    runLoop().advance(0.5);
    // Easing in starts slowly, so half the time covers less than half of the 10 units, yet the
    // full time still reaches the target.
    EXPECT_LT(node->position().z, 5);
    runLoop().advance(0.5);
    expectNear(node->position(), {0, 0, 10}, tolerance);

    // A written duration stretches a composite's timeline.
    auto sequence = Action::sequence({Action::moveBy({0, 1, 0}, 1), Action::moveBy({0, 1, 0}, 1)});
    EXPECT_DOUBLE_EQ(sequence->duration(), 2);
    // The two parts add up to 2 seconds and are squeezed into 1. Both must still run in full,
    // giving y = 2, while z keeps the 10 left by the eased move.
    sequence->setDuration(1);
    node->runAction(sequence, [&] { ++done; });
    runLoop().advance(1);
    EXPECT_EQ(done, 2);
    expectNear(node->position(), {0, 2, 10}, tolerance);
}

TEST(Action, RepeatForeverRunsUntilRemovedAndLongRunsStayCheap) {
    auto node = Node::create();
    int rounds = 0;
    node->runAction(Action::repeatForever(Action::sequence({Action::wait(60), Action::run([&](Node&) { ++rounds; })})));
    EXPECT_TRUE(std::isinf(Action::repeatForever(Action::wait(1))->duration()));
    // One wake-up per round, none in between: an hour of virtual time.
    runLoop().advance(3600);
    EXPECT_EQ(rounds, 60);
    node->removeAllActions();
    // Another 600 seconds would add ten rounds if anything were still scheduled.
    runLoop().advance(600);
    EXPECT_EQ(rounds, 60);
}

TEST(Action, CustomActionsSeeElapsedTimeAndFadesReachTheirTarget) {
    auto node = Node::create();
    std::vector<double> seen;
    node->runAction(Action::group({Action::customAction(1, [&](Node&, double elapsed) { seen.push_back(elapsed); }),
                                   Action::fadeOpacityTo(0.25, 1)}));
    runLoop().advance(0.5);
    node->opacity();  // reading a value brings the actions up to date
    runLoop().advance(0.5);
    // The read at 0.5 causes one call and the end another. The last call must receive the full
    // duration, because a custom action may rely on it to draw its final state.
    ASSERT_GE(seen.size(), 2u);
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);
    EXPECT_NEAR(node->opacity(), 0.25, 1e-6);
    node->runAction(Action::fadeIn(0.1));
    runLoop().advance(0.1);
    EXPECT_NEAR(node->opacity(), 1, 1e-6);
}

TEST(Action, AnActionDescriptionRunsIndependentlyOnSeveralNodes) {
    auto a = Node::create();
    auto b = Node::create();
    auto move = Action::moveBy({1, 0, 0}, 1);
    a->runAction(move);
    runLoop().advance(0.5);
    // The same object starts here half a second later, so progress has to be kept per run and not
    // in the action. At time 1 node a has moved 1 and b only 0.5.
    b->runAction(move);
    runLoop().advance(0.5);
    expectNear(a->position(), {1, 0, 0}, tolerance);
    expectNear(b->position(), {0.5f, 0, 0}, tolerance);
}
