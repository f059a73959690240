#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iostream>
#include <mutex>
#include <set>
#include <thread>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Scheduler.h"
#include "Platform/Dispatch/Timer.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Time/Date.h"
#include "Tests/Support/TestSupport.h"

using platform::DispatchQueue;
using platform::Timer;
using testsupport::runLoop;

TEST(VirtualRunLoop, RunsBlocksByDueTimeThenFirstInFirstOut) {
    std::vector<std::string> order;
    auto& main = DispatchQueue::main();
    main.asyncAfter(2.0, [&] { order.push_back("late"); });
    main.asyncAfter(1.0, [&] { order.push_back("a"); });
    main.asyncAfter(1.0, [&] { order.push_back("b"); });
    main.async([&] { order.push_back("now"); });
    main.asyncAfter(1.0, [&] {
        order.push_back("c");
        // Scheduled for "now" while running at t=1: runs before later blocks.
        DispatchQueue::main().async([&] { order.push_back("c-follow-up"); });
    });
    EXPECT_TRUE(order.empty()) << "nothing runs until the loop is driven";
    runLoop().runUntilIdle();
    EXPECT_EQ(order, std::vector<std::string>{"now"});
    runLoop().advance(0.999);
    EXPECT_EQ(order.size(), 1u);
    runLoop().advance(5);
    EXPECT_EQ(order, (std::vector<std::string>{"now", "a", "b", "c", "c-follow-up", "late"}));
}

TEST(VirtualRunLoop, DateFollowsTheVirtualClock) {
    auto start = platform::Date::now();
    platform::Date seenInBlock;
    DispatchQueue::main().asyncAfter(3.0, [&] { seenInBlock = platform::Date::now(); });
    runLoop().advance(10);
    EXPECT_DOUBLE_EQ(seenInBlock.timeIntervalSince(start), 3.0);
    EXPECT_DOUBLE_EQ(platform::Date::now().timeIntervalSince(start), 10.0);
    runLoop().setNow(platform::Date::fromTimeIntervalSince1970(1000));
    EXPECT_DOUBLE_EQ(platform::Date::now().timeIntervalSince1970(), 1000);
}

TEST(VirtualRunLoop, RunUntilWaitsForPostsFromOtherThreads) {
    bool delivered = false;
    std::thread worker([&] { DispatchQueue::main().async([&] { delivered = true; }); });
    EXPECT_TRUE(runLoop().runUntil([&] { return delivered; }, 5.0));
    worker.join();
    EXPECT_FALSE(runLoop().runUntil([] { return false; }, 0.05));
}

TEST(DispatchQueue, BackgroundQueuesRunWhenDrainedOnTheTestThread) {
    auto serial = DispatchQueue::makeSerial("com.kestrova.test");
    std::vector<int> order;
    bool ranOffMain = false;
    serial->async([&] {
        order.push_back(1);
        ranOffMain = !DispatchQueue::isMainThread() && serial->isCurrent();
    });
    DispatchQueue::global().async([&] { order.push_back(2); });
    serial->asyncAfter(1.0, [&] { order.push_back(3); });
    EXPECT_TRUE(order.empty());
    runLoop().runUntilIdle();
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_TRUE(ranOffMain);
    runLoop().advance(1.0);
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    int value = 0;
    serial->sync([&] { value = 42; });
    EXPECT_EQ(value, 42);
}

// Background queues on their own threads, as the app runs them: the scheduler leaves virtual time for the test.
class RealThreadQueue : public ::testing::Test {
protected:
    void SetUp() override {
        auto& scheduler = platform::Scheduler::shared();
        savedDate_ = scheduler.dateNow();
        scheduler.setVirtual(false, 0);
    }
    void TearDown() override { platform::Scheduler::shared().setVirtual(true, savedDate_); }

    static int threadCount() {
        std::ifstream status("/proc/self/status");
        std::string key;
        while (status >> key) {
            if (key == "Threads:") {
                int count = 0;
                status >> count;
                return count;
            }
        }
        return -1;
    }

    // Waits in real time until `done` holds, for at most five seconds.
    template <typename Predicate>
    static bool waitFor(Predicate done) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

private:
    double savedDate_ = 0;
};

TEST_F(RealThreadQueue, SerialQueueRunsBlocksInOrderAndDrainsBeforeItGoes) {
    std::vector<int> order;
    auto queue = DispatchQueue::makeSerial("com.kestrova.test.order");
    for (int i = 0; i < 500; ++i) queue->async([&order, i] { order.push_back(i); });
    queue.reset();  // joins the worker once the pending blocks ran
    ASSERT_EQ(order.size(), 500u);
    for (int i = 0; i < 500; ++i) ASSERT_EQ(order[i], i);
}

TEST_F(RealThreadQueue, QueueReleasedInsideItsOwnBlockLetsItsWorkerEndCleanly) {
    int threadsBefore = threadCount();
    constexpr int queues = 16;
    std::atomic<int> released{0};
    std::atomic<int> followUps{0};
    std::atomic<bool> go{false};
    for (int i = 0; i < queues; ++i) {
        auto queue = DispatchQueue::makeSerial("com.kestrova.test.release");
        auto* raw = queue.get();
        // Queued behind the releasing block: the worker still runs it after the queue is gone.
        raw->async([queue = std::move(queue), &released, &go]() mutable {
            while (!go) std::this_thread::yield();
            queue.reset();  // the last reference: the queue is destroyed on its own worker thread
            ++released;
        });
        raw->async([&followUps] { ++followUps; });
    }
    go = true;
    ASSERT_TRUE(waitFor([&] { return released == queues && followUps == queues; }));
    // The workers end on their own; under AddressSanitizer any read of a freed queue fails the run.
    EXPECT_TRUE(waitFor([&] { return threadCount() <= threadsBefore; }));
}

// A store brought up to date inside a background queue's sync, while the main thread waits for it, posts its
// change there: the observers (screens) must hear it on the main thread, after the blocks queued before it.
TEST_F(RealThreadQueue, SyncRunsItsBlockOnTheCallerAfterTheBlocksBeforeIt) {
    auto queue = DispatchQueue::makeSerial("com.kestrova.test.sync");
    int screenState = 0;  // main-thread state, as a screen's
    std::vector<int> order;
    std::atomic<bool> release{false};
    queue->async([&] {
        while (!release) std::this_thread::yield();
        order.push_back(1);
    });
    std::thread([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        release = true;
    }).detach();
    auto& center = platform::NotificationCenter::defaultCenter();
    std::thread::id heardOn;
    auto token = center.addObserver("com.kestrova.test.changed", [&](const platform::Notification&) {
        heardOn = std::this_thread::get_id();
        ++screenState;
    });
    bool inQueue = false;
    queue->sync([&] {
        order.push_back(2);
        inQueue = queue->isCurrent();
        center.post("com.kestrova.test.changed");
    });
    ++screenState;
    queue->async([&] { order.push_back(3); });
    queue.reset();  // drains
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
    EXPECT_TRUE(inQueue);
    EXPECT_EQ(heardOn, std::this_thread::get_id());
    EXPECT_EQ(screenState, 2);
}

// A debounce cancelled on one thread while a queue performs it on another: either it runs whole or not at all.
TEST_F(RealThreadQueue, AWorkItemCancelledWhileAnotherThreadPerformsItIsSafe) {
    std::atomic<int> runs{0};
    for (int round = 0; round < 200; ++round) {
        auto item = platform::DispatchWorkItem::create(
            [&runs, payload = std::make_shared<int>(round)] { runs += *payload >= 0 ? 1 : 0; });
        std::thread performer([item] { item->perform(); });
        item->cancel();
        EXPECT_TRUE(item->isCancelled());
        performer.join();
        item->perform();  // never after the cancel
    }
    EXPECT_LE(runs.load(), 200);
}

namespace {
// Counts the threads that ran a block once each of them has ended.
std::atomic<int> threadsEnded{0};
struct ThreadEnd {
    bool counts = false;
    ~ThreadEnd() {
        if (counts) ++threadsEnded;
    }
};
thread_local ThreadEnd threadEnd;
}  // namespace

// The end of the process, in a child of its own (the stop is for good): what the queues hold runs to its end,
// a block waiting for the main queue gets its answer while the stop waits, every queue's thread is gone, and a
// block given afterwards runs at once on the caller's thread.
TEST_F(RealThreadQueue, StoppingTheBackgroundQueuesRunsWhatTheyHoldAndJoinsTheirThreads) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            auto serial = DispatchQueue::makeSerial("com.kestrova.test.stop");
            std::atomic<int> ran{0};
            std::atomic<bool> answered{false};
            std::mutex mutex;
            std::set<std::thread::id> workers;  // the threads that ran the blocks
            auto note = [&] {
                threadEnd.counts = true;
                std::lock_guard lock(mutex);
                workers.insert(std::this_thread::get_id());
                ++ran;
            };
            serial->async([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                DispatchQueue::main().sync([&] { answered = true; });
                note();
            });
            for (int i = 0; i < 100; ++i) serial->async(note);
            for (int i = 0; i < 8; ++i) DispatchQueue::global().async(note);
            const bool stopped = DispatchQueue::stopBackgroundQueues(10);
            // A joined thread has run its thread-local destructors; the kernel may still list it for a moment.
            const bool joined = !workers.empty() && threadsEnded == static_cast<int>(workers.size());
            auto caller = std::this_thread::get_id();
            std::thread::id ranOn;
            serial->async([&] { ranOn = std::this_thread::get_id(); });
            std::cerr << "stopped " << stopped << ", ran " << ran << ", answered " << answered << ", joined " << joined
                      << ", afterwards on the caller " << (ranOn == caller);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "stopped 1, ran 109, answered 1, joined 1, afterwards on the caller 1");
}

// The app's run loop hands the scheduler a waker that reaches the loop through a plain pointer; the loop clears
// it as it goes. A post from another thread at that moment must not be inside the old waker afterwards.
TEST(Scheduler, AReplacedWakerIsNeverInsideACallAfterwards) {
    auto& scheduler = platform::Scheduler::shared();
    std::atomic<bool> replaced{false};
    std::atomic<int> callsAfterReplacing{0};
    std::atomic<int> calls{0};
    auto loop = std::make_unique<int>(0);  // what the waker reaches, freed as the loop goes
    int* raw = loop.get();
    scheduler.setWaker([&, raw] {
        ++calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        if (replaced) ++callsAfterReplacing;
        ++*raw;
    });
    std::atomic<bool> stop{false};
    std::thread poster([&] {
        // Each post earlier than the last, so each one wakes the loop.
        for (double due = -1; !stop; due -= 1) scheduler.schedule(due, [] {});
    });
    while (calls < 5) std::this_thread::yield();
    scheduler.setWaker(nullptr);
    replaced = true;
    loop.reset();
    stop = true;
    poster.join();
    scheduler.reset();
    EXPECT_EQ(callsAfterReplacing.load(), 0);
}

TEST(DispatchQueue, CancelledWorkItemNeverRuns) {
    int runs = 0;
    auto first = platform::DispatchWorkItem::create([&] { ++runs; });
    auto second = platform::DispatchWorkItem::create([&] { runs += 10; });
    DispatchQueue::main().asyncAfter(10, first);
    DispatchQueue::main().asyncAfter(10, second);
    first->cancel();
    runLoop().advance(10);
    EXPECT_EQ(runs, 10);
    EXPECT_TRUE(first->isCancelled());
}

TEST(Timer, OneShotFiresOnceAndRepeatingFiresUntilInvalidated) {
    int oneShot = 0;
    int repeating = 0;
    auto once = Timer::scheduledTimer(1.5, false, [&](Timer&) { ++oneShot; });
    auto every = Timer::scheduledTimer(1.0, true, [&](Timer& timer) {
        if (++repeating == 4) timer.invalidate();
    });
    runLoop().advance(2.0);
    EXPECT_EQ(oneShot, 1);
    EXPECT_FALSE(once->isValid());
    EXPECT_EQ(repeating, 2);
    runLoop().advance(100);
    EXPECT_EQ(repeating, 4);
    EXPECT_FALSE(every->isValid());
    EXPECT_FALSE(runLoop().hasPendingWork());
}

TEST(Timer, ScheduledTimerKeepsItsCapturesAliveUntilInvalidated) {
    auto token = std::make_shared<int>(7);
    std::weak_ptr<int> watch = token;
    std::weak_ptr<Timer> timerWatch;
    {
        auto timer = Timer::scheduledTimer(1.0, true, [token](Timer&) {});
        timerWatch = timer;
    }
    token.reset();
    runLoop().advance(3);
    ASSERT_FALSE(watch.expired()) << "a repeating timer holds its block until invalidated";
    timerWatch.lock()->invalidate();
    EXPECT_TRUE(watch.expired());
    EXPECT_TRUE(timerWatch.expired());
}

TEST(Timer, FireRunsNowAndInvalidateStopsAPendingFire) {
    int count = 0;
    auto timer = Timer::scheduledTimer(5, false, [&](Timer&) { ++count; });
    timer->fire();
    EXPECT_EQ(count, 1);
    EXPECT_FALSE(timer->isValid());
    runLoop().advance(10);
    EXPECT_EQ(count, 1);
}
