#pragma once
// The network thread of one URLSession: a curl multi handle driven by its own
// thread, which sets up, runs and finishes every transfer. Internal to the
// platform layer; curl stays out of this header.

#include <cstdint>
#include <memory>

#include "Platform/Network/URLSessionConfiguration.h"

namespace platform {
class URLSessionDataTask;
}

namespace platform::detail {

class TransferEngine final {
public:
    // Every transfer keeps to the configuration's overall time-out and body size.
    explicit TransferEngine(const URLSessionConfiguration& configuration);
    ~TransferEngine();
    TransferEngine(const TransferEngine&) = delete;
    TransferEngine& operator=(const TransferEngine&) = delete;

    // Sends the task's request; `idleTimeout` is in seconds. From any thread.
    void start(std::shared_ptr<URLSessionDataTask> task, double idleTimeout);
    // Ends the task's transfer with the cancelled error. From any thread.
    void cancel(std::uint64_t taskIdentifier);
    // Stops and joins the thread and drops every unfinished task. Later calls
    // of start() drop their task at once.
    void shutdown();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace platform::detail
