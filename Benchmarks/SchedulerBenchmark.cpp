// Throughput of the run loop's scheduler: blocks queued and drained in virtual time.

#include <benchmark/benchmark.h>

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"

static void BM_MainQueueAsyncAfter(benchmark::State& state) {
    platform::testing::VirtualRunLoop loop;
    int ran = 0;
    for (auto _ : state) {
        for (int i = 0; i < 1000; ++i) {
            platform::DispatchQueue::main().asyncAfter(0.001 * (i % 17), [&ran] { ++ran; });
        }
        loop.advance(1.0);
    }
    benchmark::DoNotOptimize(ran);
}
BENCHMARK(BM_MainQueueAsyncAfter);
