/*
 * Creates sessions and turns each request into a suspended task bound to the session's transfer
 * engine. The task holds that engine weakly, so a task kept by its caller does not keep the engine
 * alive once the session is gone.
 */
#include "Platform/Network/URLSession.h"

#include <algorithm>
#include <atomic>

#include "Platform/Network/TransferEngine.h"

namespace platform {

URLSession& URLSession::shared() {
    static std::shared_ptr<URLSession> session = create();
    return *session;
}

std::shared_ptr<URLSession> URLSession::create(URLSessionConfiguration configuration) {
    return std::make_shared<URLSession>(Passkey(), configuration);
}

URLSession::URLSession(Passkey, URLSessionConfiguration configuration)
    : configuration_(configuration), engine_(std::make_shared<detail::TransferEngine>(configuration)) {}

URLSession::~URLSession() { engine_->shutdown(); }

std::shared_ptr<URLSessionDataTask> URLSession::dataTask(URLRequest request, CompletionHandler completion) {
    // Task identifiers only need to be unique within the session, but tasks may
    // be made from any thread.
    static std::atomic<std::uint64_t> counter{1};
    double timeout = configuration_.timeoutIntervalForRequest;
    // The shorter limit wins: with 60 configured, a request asking for 10 gets 10, and one asking
    // for 300 still gets 60. Zero or a negative value leaves the configured limit in force.
    if (request.timeoutInterval > 0) timeout = std::min(timeout, request.timeoutInterval);
    return std::make_shared<URLSessionDataTask>(URLSessionDataTask::Passkey(), counter++, std::move(request), timeout,
                                                std::move(completion), engine_);
}

std::shared_ptr<URLSessionDataTask> URLSession::dataTask(const URL& url, CompletionHandler completion) {
    return dataTask(URLRequest(url, configuration_.timeoutIntervalForRequest), std::move(completion));
}

}  // namespace platform
