#pragma once
// One request sent by a URLSession. Created suspended: nothing is sent before
// `resume()`. The completion runs exactly once, on the main queue, unless the
// session is destroyed first (then it never runs). Not for reuse: a finished
// or cancelled task stays finished.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "Platform/Core/Error.h"
#include "Platform/Core/Export.h"
#include "Platform/Core/Object.h"
#include "Platform/Network/HTTPURLResponse.h"
#include "Platform/Network/URLRequest.h"

namespace platform {

namespace detail {
class TransferEngine;
}

class PLATFORM_CORE_API URLSessionDataTask final : public Object {
public:
    // The body is empty when an error is given; every HTTP status, 401 and 500
    // included, arrives as a response with no error.
    using CompletionHandler =
        std::function<void(std::string body, std::optional<HTTPURLResponse> response, std::optional<Error> error)>;

    // Starts the request; does nothing after the first call or after `cancel()`.
    void resume();
    // Stops the request: the completion receives URLErrorCode::Cancelled,
    // unless the reply was already complete. Does nothing once finished.
    void cancel();

    const URLRequest& originalRequest() const { return request_; }
    std::uint64_t taskIdentifier() const { return identifier_; }

    class Passkey {
        Passkey() = default;
        friend class URLSession;
    };
    URLSessionDataTask(Passkey, std::uint64_t identifier, URLRequest request, double timeout,
                       CompletionHandler completion, std::weak_ptr<detail::TransferEngine> engine);

private:
    friend class detail::TransferEngine;
    enum class State { suspended, running, completed };

    // True for the one caller that moves the task to completed.
    bool claimCompletion();
    // Completes the task without calling its completion, which is released
    // now: the session that would have run it is gone.
    void drop();
    // Hands the outcome to the main queue; the task (and with it the
    // completion's captures) is released there, never on the network thread.
    static void deliver(std::shared_ptr<URLSessionDataTask> task, std::string body,
                        std::optional<HTTPURLResponse> response, std::optional<Error> error);

    const std::uint64_t identifier_;
    const URLRequest request_;
    const double timeout_;
    CompletionHandler completion_;  // touched only on the main queue once created
    std::weak_ptr<detail::TransferEngine> engine_;
    std::mutex mutex_;
    State state_ = State::suspended;
};

}  // namespace platform
