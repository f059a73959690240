/*
 * Carries one request from suspended through running to completed. resume() gives it either to a
 * local responder or to the engine, and cancel() ends it here if it never ran, otherwise through
 * the engine. The state changes under the mutex, and whoever moves it to completed decides the
 * outcome, so at most one delivery is posted to the main queue.
 */
#include "Platform/Network/URLSessionDataTask.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Network/LocalOrigin.h"
#include "Platform/Network/TransferEngine.h"
#include "Platform/Network/URLError.h"

namespace platform {

URLSessionDataTask::URLSessionDataTask(Passkey, std::uint64_t identifier, URLRequest request, double timeout,
                                       CompletionHandler completion, std::weak_ptr<detail::TransferEngine> engine)
    : identifier_(identifier),
      request_(std::move(request)),
      timeout_(timeout),
      completion_(std::move(completion)),
      engine_(std::move(engine)) {}

void URLSessionDataTask::resume() {
    {
        std::lock_guard lock(mutex_);
        if (state_ != State::suspended) return;
        state_ = State::running;
    }
    auto engine = engine_.lock();
    if (!engine) {
        drop();
        return;
    }
    // A local responder answers right here, on the thread that called resume() and with the mutex
    // free; the engine never sees such a task.
    if (auto responder = LocalOrigin::responderFor(request_.url)) {
        auto reply = (*responder)(request_);
        if (claimCompletion()) {
            deliver(strongSelf<URLSessionDataTask>(this), std::move(reply.body),
                    HTTPURLResponse(request_.url, reply.statusCode, std::move(reply.headers)), std::nullopt);
        }
        return;
    }
    engine->start(strongSelf<URLSessionDataTask>(this), timeout_);
}

void URLSessionDataTask::cancel() {
    {
        std::unique_lock lock(mutex_);
        if (state_ == State::completed) return;
        if (state_ == State::suspended) {
            // Completing under the same lock that found the task suspended makes a later resume()
            // return without sending anything.
            state_ = State::completed;
            lock.unlock();
            deliver(strongSelf<URLSessionDataTask>(this), {}, std::nullopt, makeURLError(URLErrorCode::Cancelled));
            return;
        }
    }
    if (auto engine = engine_.lock()) engine->cancel(identifier_);
}

bool URLSessionDataTask::claimCompletion() {
    std::lock_guard lock(mutex_);
    if (state_ == State::completed) return false;
    state_ = State::completed;
    return true;
}

void URLSessionDataTask::drop() {
    // Once claimed here no delivery is pending, so nothing else touches the completion.
    if (claimCompletion()) completion_ = nullptr;
}

void URLSessionDataTask::deliver(std::shared_ptr<URLSessionDataTask> task, std::string body,
                                 std::optional<HTTPURLResponse> response, std::optional<Error> error) {
    DispatchQueue::main().async([task = std::move(task), body = std::move(body), response = std::move(response),
                                 error = std::move(error)]() mutable {
        // Taken out of the task first, so the captures are released when this block ends even if
        // the caller keeps the task. A moved-from std::function has an unspecified value, hence
        // the explicit reset.
        auto completion = std::move(task->completion_);
        task->completion_ = nullptr;
        if (completion) completion(std::move(body), std::move(response), std::move(error));
    });
}

}  // namespace platform
