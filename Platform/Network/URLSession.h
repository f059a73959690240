#pragma once
// Sends HTTP and HTTPS requests. Each session owns one network thread that
// runs all its transfers; completions are posted to the main queue, never run
// on that thread. TLS certificates and host names are always verified.
//
// Destroying a session cancels its transfers and joins its thread; the
// completions of tasks still unfinished are dropped (released on the
// destroying thread, never called). Completions already posted still run.

#include <cstdint>
#include <memory>

#include "Platform/Core/Export.h"
#include "Platform/Core/Object.h"
#include "Platform/Network/URLRequest.h"
#include "Platform/Network/URLSessionConfiguration.h"
#include "Platform/Network/URLSessionDataTask.h"

namespace platform {

namespace detail {
class TransferEngine;
}

class PLATFORM_CORE_API URLSession final : public Object {
public:
    using CompletionHandler = URLSessionDataTask::CompletionHandler;

    // The process-wide session with the default configuration; it lives until exit.
    static URLSession& shared();
    static std::shared_ptr<URLSession> create(URLSessionConfiguration configuration = {});

    // A suspended task for the request; call `resume()` to send it.
    std::shared_ptr<URLSessionDataTask> dataTask(URLRequest request, CompletionHandler completion);
    // A GET of the address with the configuration's time-out.
    std::shared_ptr<URLSessionDataTask> dataTask(const URL& url, CompletionHandler completion);

    const URLSessionConfiguration& configuration() const { return configuration_; }

    class Passkey {
        Passkey() = default;
        friend class URLSession;
    };
    URLSession(Passkey, URLSessionConfiguration configuration);
    ~URLSession() override;

private:
    URLSessionConfiguration configuration_;
    std::shared_ptr<detail::TransferEngine> engine_;
};

}  // namespace platform
