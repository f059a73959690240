// A pass run beside the caller's other work: its tasks run once each, on
// the helpers or, when there are none, as the caller finishes the pass, and
// every one has run once it is finished, by the caller or by the next pass.

#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "Platform/Scene/Private/FrameWorkers.h"

namespace {

struct Workers {
    explicit Workers(int count) { scene::detail::setFrameWorkers(count); }
    ~Workers() { scene::detail::setFrameWorkers(0); }
};

}  // namespace

TEST(FrameWorkers, APassBesideOtherWorkRunsEachTaskOnceByTheTimeItIsFinished) {
    for (const int workers : {1, 2, 4}) {
        Workers limit(workers);
        for (const bool nextPassFinishes : {false, true}) {
            std::vector<std::atomic<int>> runs(50);
            scene::detail::startInBackground(50, [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); });
            if (nextPassFinishes) {
                // The pool runs one pass at a time: a pass started meanwhile finishes this one first.
                std::atomic<int> others{0};
                scene::detail::parallelFor(10, [&](int) { others.fetch_add(1); });
                EXPECT_EQ(others.load(), 10);
            } else {
                scene::detail::finishBackground();
            }
            for (std::size_t i = 0; i < runs.size(); ++i) {
                EXPECT_EQ(runs[i].load(), 1) << "task " << i << ", " << workers << " workers";
            }
            // Finishing again finds nothing to do.
            scene::detail::finishBackground();
        }
    }
}

TEST(FrameWorkers, WithoutHelpersAPassBesideOtherWorkWaitsForTheCaller) {
    Workers limit(1);
    int runs = 0;
    scene::detail::startInBackground(3, [&](int) { ++runs; });
    EXPECT_EQ(runs, 0);
    scene::detail::finishBackground();
    EXPECT_EQ(runs, 3);
}
