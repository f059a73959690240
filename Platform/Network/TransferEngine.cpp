/*
 * Runs HTTP transfers for a session on one thread of its own, which drives a curl multi handle.
 * Other threads only queue commands under a mutex and wake that thread; it starts or cancels
 * transfers, lets curl move data, and ends those that are done or out of time. The curl callbacks
 * feed each transfer's ReplyReader and note activity for the time-outs. Results go out through the
 * task's deliver call, once its completion has been claimed. Shutdown joins the thread before
 * touching what it left behind.
 */
#include "Platform/Network/TransferEngine.h"

#include <curl/curl.h>
#include <dlfcn.h>

#include <algorithm>
#include <condition_variable>
#include <cerrno>
#include <chrono>
#include <map>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Network/ReplyReader.h"
#include "Platform/Network/URLError.h"
#include "Platform/Network/URLSessionDataTask.h"

namespace platform::detail {

namespace {

using Clock = std::chrono::steady_clock;

// Longest sleep of the thread: new work and cancels wake it at once and curl
// shortens the wait for its own timers, so this only bounds an idle thread.
constexpr long maximumPollMilliseconds = 1000;
// Longest idle time-out honoured; longer ones (or infinity) would overflow the clock.
constexpr double maximumIdleTimeout = 365.0 * 24 * 3600;
// Redirections followed before the request fails as too many.
constexpr long maximumRedirects = 16;

// curl, loaded by the first session's thread rather than with the process: the library and the TLS, Kerberos,
// LDAP and compression libraries under it are some thirty, whose loading and binding took a fifth of a start
// that sends nothing yet (the welcome screen's). Loaded once, for the life of the process.
struct CurlLibrary {
    // The types come from curl's own header, so calls through these pointers are checked by the
    // compiler like direct ones.
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_slist_append) slist_append = nullptr;
    decltype(&curl_slist_free_all) slist_free_all = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_wakeup) multi_wakeup = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;
};

// The soname of the ABI this file is compiled against.
constexpr const char* curlLibraryName = "libcurl.so.4";

// Null when the library or one of its functions is missing; said once on the console.
const CurlLibrary* loadCurl() {
    // Several sessions may get here at once; call_once holds the others until the first has
    // finished, so they read library and loaded fully set.
    static std::once_flag once;
    static CurlLibrary library;
    static bool loaded = false;
    std::call_once(once, [] {
        // RTLD_NOW makes an unresolvable symbol fail here rather than in the middle of a transfer.
        // The handle is never closed, because the function pointers must stay valid.
        void* handle = ::dlopen(curlLibraryName, RTLD_NOW | RTLD_LOCAL);
        std::string missing;
        auto bind = [&](auto& function, const char* name) {
            // Without a handle dlsym is not called, which leaves the dlopen failure for dlerror to
            // report below.
            void* address = handle ? ::dlsym(handle, name) : nullptr;
            if (!address && missing.empty()) missing = name;
            function = reinterpret_cast<std::remove_reference_t<decltype(function)>>(address);
        };
        bind(library.global_init, "curl_global_init");
        bind(library.easy_init, "curl_easy_init");
        bind(library.easy_cleanup, "curl_easy_cleanup");
        bind(library.easy_setopt, "curl_easy_setopt");
        bind(library.easy_getinfo, "curl_easy_getinfo");
        bind(library.slist_append, "curl_slist_append");
        bind(library.slist_free_all, "curl_slist_free_all");
        bind(library.multi_init, "curl_multi_init");
        bind(library.multi_cleanup, "curl_multi_cleanup");
        bind(library.multi_add_handle, "curl_multi_add_handle");
        bind(library.multi_remove_handle, "curl_multi_remove_handle");
        bind(library.multi_perform, "curl_multi_perform");
        bind(library.multi_poll, "curl_multi_poll");
        bind(library.multi_wakeup, "curl_multi_wakeup");
        bind(library.multi_info_read, "curl_multi_info_read");
        if (!handle) {
            const char* why = ::dlerror();
            consoleLine(std::string("Network: no request can be sent: ") + (why ? why : curlLibraryName));
            return;
        }
        if (!missing.empty()) {
            consoleLine(std::string("Network: no request can be sent: ") + curlLibraryName + " has no " + missing);
            return;
        }
        // Global initialisation belongs inside the once block, ahead of any other curl call. If it
        // fails, loaded stays false and callers get null, though the functions were found.
        loaded = library.global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!loaded) consoleLine("Network: no request can be sent: curl did not initialise");
    });
    return loaded ? &library : nullptr;
}

// Only where loadCurl() answered: every caller below runs on a session whose thread loaded it, or after.
const CurlLibrary& curl() { return *loadCurl(); }

std::string lowercased(std::string text) {
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// Accepts the characters HTTP allows in methods and header names. A space, colon or line break is
// refused, so neither can spill into the rest of the request head.
bool isToken(const std::string& text) {
    if (text.empty()) return false;
    return std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
               std::string_view("!#$%&'*+-.^_`|~").find(static_cast<char>(c)) != std::string_view::npos;
    });
}

// A line break in a value would let outside text (a token, a user name) add
// header fields of its own to the request.
bool isFieldValue(const std::string& text) {
    // A NUL is refused as well because curl receives the line as a C string and would cut it off
    // there.
    return std::none_of(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Reduces curl's result to the platform's URL error codes. The system errno matters only for a
// failed connection, and the HTTP status only for an unsupported protocol: with status 302 that
// gives UnsupportedURL, with status 0 BadServerResponse.
int urlErrorCode(CURLcode result, long osErrno, long httpStatus) {
    switch (result) {
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY: return URLErrorCode::CannotFindHost;
    case CURLE_COULDNT_CONNECT:
        // No route to the network at all is told apart from a host that does not accept the
        // connection.
        if (osErrno == ENETUNREACH || osErrno == ENETDOWN) return URLErrorCode::NotConnectedToInternet;
        if (osErrno == ETIMEDOUT) return URLErrorCode::TimedOut;
        return URLErrorCode::CannotConnectToHost;
    case CURLE_OPERATION_TIMEDOUT: return URLErrorCode::TimedOut;
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS:
    case CURLE_SSL_CRL_BADFILE:
    case CURLE_SSL_SHUTDOWN_FAILED:
    case CURLE_SSL_ENGINE_NOTFOUND:
    case CURLE_SSL_ENGINE_SETFAILED:
    case CURLE_SSL_ENGINE_INITFAILED:
    case CURLE_USE_SSL_FAILED: return URLErrorCode::SecureConnectionFailed;
    case CURLE_TOO_MANY_REDIRECTS: return URLErrorCode::HTTPTooManyRedirects;
    case CURLE_UNSUPPORTED_PROTOCOL:
        // The request's own scheme was checked before sending: this is either a
        // redirection to another scheme or a reply that is not HTTP at all.
        return httpStatus >= 300 && httpStatus < 400 ? URLErrorCode::UnsupportedURL : URLErrorCode::BadServerResponse;
    case CURLE_URL_MALFORMAT: return URLErrorCode::BadURL;
    case CURLE_GOT_NOTHING:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_PARTIAL_FILE: return URLErrorCode::NetworkConnectionLost;
    case CURLE_WEIRD_SERVER_REPLY:
    case CURLE_BAD_CONTENT_ENCODING:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return URLErrorCode::BadServerResponse;
    default: return URLErrorCode::Unknown;
    }
}

// Never let a task die on the network thread: its completion may hold objects
// that belong to the main thread.
void releaseOnMainQueue(std::shared_ptr<URLSessionDataTask> task) {
    // The block does nothing when run; what counts is that its captured reference is let go on the
    // main queue.
    DispatchQueue::main().async([task = std::move(task)] {});
}

// Callers keep the seconds below or at maximumIdleTimeout, since converting a value beyond the
// clock's range is undefined.
Clock::duration durationOf(double seconds) {
    return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// What one running request needs, owned by the engine's thread. curl holds this object's address
// as callback context, so it lives on the heap and must not move while its handle is in use.
struct Transfer {
    std::shared_ptr<URLSessionDataTask> task;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    // curl keeps a pointer to the body, not a copy, so it has to live as long as the handle.
    std::string requestBody;
    ReplyReader reply;
    double idleTimeout = 60;
    Clock::time_point lastActivity = Clock::now();
    // However the server keeps the transfer alive, it ends here.
    Clock::time_point overallDeadline = Clock::time_point::max();
    // The byte counts last seen by progress(), kept to tell real movement from a mere repeat call.
    curl_off_t downloaded = 0;
    curl_off_t uploaded = 0;

    explicit Transfer(std::size_t maximumBodyLength) : reply(maximumBodyLength) {}
    // A copy would free the same curl handle and header list twice.
    Transfer(const Transfer&) = delete;
    Transfer& operator=(const Transfer&) = delete;
    ~Transfer() {
        // The handle goes first because it still refers to the header list.
        if (easy) curl().easy_cleanup(easy);
        if (headerList) curl().slist_free_all(headerList);
    }
    // Activity pushes back the idle limit but not the overall one: with activity at second 100, an
    // idle limit of 60 and an overall deadline at 130, the transfer ends at 130.
    Clock::time_point deadline() const { return std::min(lastActivity + durationOf(idleTimeout), overallDeadline); }
};

// Returning less than was handed over makes curl end the transfer; complete() reports why.
std::size_t writeBody(char* data, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    transfer->lastActivity = Clock::now();
    return transfer->reply.bodyBytes(std::string_view(data, size * count)) ? size * count : 0;
}

// curl also passes the header lines of interim and redirecting replies through here, which is why
// the reader starts afresh at each status line.
std::size_t writeHeader(char* data, std::size_t size, std::size_t count, void* context) {
    auto* transfer = static_cast<Transfer*>(context);
    transfer->lastActivity = Clock::now();
    return transfer->reply.headerLine(std::string_view(data, size * count)) ? size * count : 0;
}

int progress(void* context, curl_off_t, curl_off_t downloaded, curl_off_t, curl_off_t uploaded) {
    auto* transfer = static_cast<Transfer*>(context);
    // curl calls this even when nothing moves, so only changed counts renew the idle limit. This
    // also covers uploads, during which no reply bytes arrive.
    if (downloaded != transfer->downloaded || uploaded != transfer->uploaded) {
        transfer->downloaded = downloaded;
        transfer->uploaded = uploaded;
        transfer->lastActivity = Clock::now();
    }
    // Any non-zero value other than curl's own continue code would abort the transfer.
    return 0;
}

}  // namespace

// State shared between callers and the engine's thread. Callers touch only what the mutex guards;
// transfers and the curl handles are left to the thread until shutdown has joined it.
struct TransferEngine::Impl {
    struct Command {
        std::shared_ptr<URLSessionDataTask> task;  // start when set, cancel otherwise
        std::uint64_t taskIdentifier = 0;
        double idleTimeout = 0;
    };

    // Set before the thread starts and only read afterwards, so it needs no lock.
    URLSessionConfiguration configuration;
    CURLM* multi = nullptr;  // set by the thread once curl is loaded, under mutex; null where it could not be
    std::thread thread;
    std::mutex mutex;
    std::condition_variable commanded;                             // where curl is missing: woken for commands
    std::vector<Command> commands;                                 // guarded by mutex
    bool stopping = false;                                         // guarded by mutex
    bool started = false;                                          // guarded by mutex: the thread has set up
    std::map<std::uint64_t, std::unique_ptr<Transfer>> transfers;  // the thread's own

    void run();
    void runWithoutCurl();
    // Wakes the thread for new commands or the stop. Under mutex.
    void wake() {
        // The one multi call curl allows from another thread. If the thread is not polling yet,
        // its next poll returns at once, so the wake is not lost.
        if (multi) curl().multi_wakeup(multi);
        commanded.notify_one();
    }
    void add(std::shared_ptr<URLSessionDataTask> task, double idleTimeout);
    void finish(std::uint64_t identifier, std::optional<HTTPURLResponse> response, std::optional<Error> error);
    void complete(Transfer& transfer, CURLcode result);
    long pollMilliseconds() const;
};

TransferEngine::TransferEngine(const URLSessionConfiguration& configuration) : impl_(std::make_unique<Impl>()) {
    // Must come before the thread is created, which reads it without the lock.
    impl_->configuration = configuration;
    impl_->thread = std::thread([impl = impl_.get()] {
        const CurlLibrary* library = loadCurl();
        {
            // Callers may already be queuing commands and reading multi in wake(). Commands queued
            // before this point wait in the vector, and the loop checks it before it first sleeps.
            std::lock_guard lock(impl->mutex);
            if (library) impl->multi = library->multi_init();
            impl->started = true;
        }
        // Reading multi without the lock is fine here: this thread is its only writer until
        // shutdown has joined it.
        if (impl->multi) impl->run();
        else impl->runWithoutCurl();
    });
}

TransferEngine::~TransferEngine() { shutdown(); }

void TransferEngine::start(std::shared_ptr<URLSessionDataTask> task, double idleTimeout) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->stopping) {
        // Nothing will take commands any more, so the task is dropped instead of queued.
        task->drop();
        return;
    }
    impl_->commands.push_back({std::move(task), 0, idleTimeout});
    impl_->wake();
}

void TransferEngine::cancel(std::uint64_t taskIdentifier) {
    std::lock_guard lock(impl_->mutex);
    if (impl_->stopping) return;
    // Queued behind any earlier start of the same task, so the thread meets the two in order.
    impl_->commands.push_back({nullptr, taskIdentifier, 0});
    impl_->wake();
}

void TransferEngine::shutdown() {
    {
        std::lock_guard lock(impl_->mutex);
        // Makes a repeated call harmless, as when the destructor follows an explicit shutdown.
        if (impl_->stopping) return;
        impl_->stopping = true;
        impl_->wake();
    }
    // Joined without the lock, since the thread needs the mutex to see stopping. For the same
    // reason this must not be called on the engine's own thread.
    impl_->thread.join();
    // The thread is gone: what it left is this thread's to release.
    for (auto& [identifier, transfer] : impl_->transfers) {
        // Each handle leaves the multi handle before clear() destroys it. Where curl is missing,
        // transfers is empty and no curl call is made.
        curl().multi_remove_handle(impl_->multi, transfer->easy);
        transfer->task->drop();
    }
    impl_->transfers.clear();
    // Starts that were queued but never taken up; cancels carry no task and need nothing.
    for (auto& command : impl_->commands)
        if (command.task) command.task->drop();
    impl_->commands.clear();
    // Comes last, when no easy handle is attached any more.
    if (impl_->multi) curl().multi_cleanup(impl_->multi);
    impl_->multi = nullptr;
}

// Without curl every request fails as it arrives, with the reason said once on the console; a cancel finds
// nothing left to cancel.
void TransferEngine::Impl::runWithoutCurl() {
    std::unique_lock lock(mutex);
    for (;;) {
        // The condition is tested before sleeping, so commands queued before the thread got here
        // are not missed.
        commanded.wait(lock, [this] { return stopping || !commands.empty(); });
        if (stopping) return;
        std::vector<Command> taken;
        // Taking the whole batch lets the lock go while tasks are answered, so start and cancel
        // are not held up meanwhile.
        taken.swap(commands);
        lock.unlock();
        for (auto& command : taken) {
            if (!command.task) continue;
            if (command.task->claimCompletion()) {
                URLSessionDataTask::deliver(std::move(command.task), {}, std::nullopt,
                                            makeURLError(URLErrorCode::CannotConnectToHost));
            } else {
                // The completion is already claimed elsewhere, so nothing is delivered; the
                // reference still has to be released on the main queue.
                releaseOnMainQueue(std::move(command.task));
            }
        }
        lock.lock();
    }
}

void TransferEngine::Impl::run() {
    for (;;) {
        std::vector<Command> taken;
        {
            std::lock_guard lock(mutex);
            // Leaves running transfers and queued commands as they are; shutdown disposes of both
            // after the join.
            if (stopping) return;
            taken.swap(commands);
        }
        for (auto& command : taken) {
            if (command.task) {
                // Commands run in the order queued, so a start and its cancel in one batch first
                // add the transfer and then finish it as cancelled.
                add(std::move(command.task), command.idleTimeout);
            } else if (transfers.count(command.taskIdentifier)) {
                // A cancel for a transfer that has already ended finds no entry and is ignored.
                finish(command.taskIdentifier, std::nullopt, makeURLError(URLErrorCode::Cancelled));
            }
        }
        int running = 0;
        // Does what can be done without waiting; the callbacks run inside this call, on this
        // thread.
        curl().multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* message = curl().multi_info_read(multi, &left)) {
            if (message->msg != CURLMSG_DONE) continue;
            Transfer* transfer = nullptr;
            // Gives back the Transfer pointer that add() stored on the handle.
            curl().easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &transfer);
            // The result is passed by value because finishing removes the handle, after which
            // curl's message may no longer be read.
            if (transfer) complete(*transfer, message->data.result);
        }
        // Checked after the finished transfers are dealt with, so one that completed in this pass
        // gets its result and not a time-out.
        auto now = Clock::now();
        // Collected first because finish() erases from the map, which would break the loop over
        // it.
        std::vector<std::uint64_t> expired;
        for (auto& [identifier, transfer] : transfers)
            if (now >= transfer->deadline()) expired.push_back(identifier);
        for (auto identifier : expired) finish(identifier, std::nullopt, makeURLError(URLErrorCode::TimedOut));
        // Sleeps until a socket is ready, a wake-up arrives or the time is up.
        curl().multi_poll(multi, nullptr, 0, static_cast<int>(pollMilliseconds()), nullptr);
    }
}

long TransferEngine::Impl::pollMilliseconds() const {
    long wait = maximumPollMilliseconds;
    auto now = Clock::now();
    for (const auto& [identifier, transfer] : transfers) {
        // The conversion cuts off fractions, so one millisecond is added to avoid waking just
        // short of the deadline: 250.7 ms left becomes 251. A deadline already past gives 1, never
        // a negative wait, which curl would reject.
        auto untilDeadline = std::chrono::duration_cast<std::chrono::milliseconds>(transfer->deadline() - now).count();
        wait = std::min<long>(wait, std::max<long>(1, untilDeadline + 1));
    }
    return wait;
}

// Checks the request, sets up a curl handle for it and hands that to the multi handle. Each
// failure answers the task through fail() and returns, with the partly built Transfer freeing its
// own curl objects.
void TransferEngine::Impl::add(std::shared_ptr<URLSessionDataTask> task, double idleTimeout) {
    // Refers into the task, so it holds after the task pointer moves into the transfer, but must
    // not be used after fail().
    const URLRequest& request = task->originalRequest();
    auto fail = [&](int code) {
        if (task->claimCompletion()) {
            URLSessionDataTask::deliver(std::move(task), {}, std::nullopt, makeURLError(code));
        } else {
            releaseOnMainQueue(std::move(task));
        }
    };
    auto scheme = lowercased(request.url.scheme().value_or(""));
    if (scheme != "http" && scheme != "https") return fail(URLErrorCode::UnsupportedURL);
    if (request.url.host().value_or("").empty()) return fail(URLErrorCode::BadURL);
    if (!isToken(request.httpMethod)) return fail(URLErrorCode::Unknown);
    // Checked before anything is created, so one bad field stops the whole request and nothing is
    // sent.
    for (const auto& [name, value] : request.allHTTPHeaderFields().fields())
        if (!isToken(name) || !isFieldValue(value)) return fail(URLErrorCode::Unknown);

    auto transfer = std::make_unique<Transfer>(configuration.maximumResponseBodyLength);
    // Zero or less means no idle limit, in practice a year; infinity is cut to the same year.
    transfer->idleTimeout = idleTimeout > 0 ? std::min(idleTimeout, maximumIdleTimeout) : maximumIdleTimeout;
    double overall = configuration.timeoutIntervalForResource;
    // Counted from here and never renewed. A value of zero, or of a year and more, leaves the
    // deadline at the clock's maximum.
    if (overall > 0 && overall < maximumIdleTimeout) transfer->overallDeadline = Clock::now() + durationOf(overall);
    CURL* easy = curl().easy_init();
    if (!easy) return fail(URLErrorCode::Unknown);
    transfer->easy = easy;

    // curl copies string options, so the temporary may go at the end of the statement; the request
    // body below is the exception.
    curl().easy_setopt(easy, CURLOPT_URL, request.url.absoluteString().c_str());
    curl().easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps a server from redirecting the request to another kind of address, such as a local
    // file.
    curl().easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl().easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl().easy_setopt(easy, CURLOPT_MAXREDIRS, maximumRedirects);
    // Keeps curl from using signals, which would not be sound off the main thread of a threaded
    // program.
    curl().easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl().easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl match the certificate to the host name; the line above checks only
    // its chain of trust.
    curl().easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl().easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    // The address stays good when the unique_ptr later moves into the map, as the Transfer itself
    // does not move.
    curl().easy_setopt(easy, CURLOPT_PRIVATE, transfer.get());
    curl().easy_setopt(easy, CURLOPT_WRITEFUNCTION, writeBody);
    curl().easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl().easy_setopt(easy, CURLOPT_HEADERFUNCTION, writeHeader);
    curl().easy_setopt(easy, CURLOPT_HEADERDATA, transfer.get());
    curl().easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, progress);
    curl().easy_setopt(easy, CURLOPT_XFERINFODATA, transfer.get());
    // Despite its name, this has to be 0 for curl to call progress() at all.
    curl().easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);

    const auto& method = request.httpMethod;
    bool sendsBody = method != "GET" && method != "HEAD";
    if (method == "GET") {
        curl().easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else if (method == "HEAD") {
        // Tells curl to expect no body. Merely renaming the method to HEAD would leave it waiting
        // for the bytes that Content-Length announces.
        curl().easy_setopt(easy, CURLOPT_NOBODY, 1L);
    } else {
        // Changes only the method word. With a body, PUT or PATCH goes through curl's POST
        // handling below under its own name.
        if (method != "POST") curl().easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        // A POST without a body still sets an empty one, while another method without a body, such
        // as DELETE, sends none.
        if (method == "POST" || request.httpBody) {
            transfer->requestBody = request.httpBody.value_or("");
            // The size is given explicitly because curl would otherwise measure the body with
            // strlen and stop at the first NUL byte.
            curl().easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE,
                               static_cast<curl_off_t>(transfer->requestBody.size()));
            curl().easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->requestBody.c_str());
        }
    }

    for (const auto& [name, value] : request.allHTTPHeaderFields().fields()) {
        // "Name:" alone tells curl to drop a header; "Name;" sends it empty.
        auto line = value.empty() ? name + ";" : name + ": " + value;
        transfer->headerList = curl().slist_append(transfer->headerList, line.c_str());
    }
    // curl would otherwise add a form content type to every body and wait for
    // "100 Continue" before large ones; the request says what it sends.
    if (sendsBody && !request.value("Content-Type"))
        transfer->headerList = curl().slist_append(transfer->headerList, "Content-Type:");
    if (!request.value("Expect")) transfer->headerList = curl().slist_append(transfer->headerList, "Expect:");
    // curl does not copy the list, so the transfer keeps it until the handle is gone.
    curl().easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headerList);

    transfer->task = std::move(task);
    // The idle limit starts now rather than when the object was built.
    transfer->lastActivity = Clock::now();
    auto identifier = transfer->task->taskIdentifier();
    if (curl().multi_add_handle(multi, easy) != CURLM_OK) {
        // fail() answers through the local pointer, so the task is taken back out of the transfer
        // first.
        task = std::move(transfer->task);
        return fail(URLErrorCode::Unknown);
    }
    transfers.emplace(identifier, std::move(transfer));
}

// Decides how a transfer that curl has ended is answered. Each path ends in finish(), which
// destroys the transfer, so nothing may use it afterwards.
void TransferEngine::Impl::complete(Transfer& transfer, CURLcode result) {
    auto identifier = transfer.task->taskIdentifier();
    long status = 0;
    curl().easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    // Comes before curl's result: a refusal makes curl report a write error, which would hide the
    // reason and end up as Unknown.
    if (auto refusal = transfer.reply.refusal()) {
        finish(identifier, std::nullopt, makeURLError(*refusal));
        return;
    }
    if (result != CURLE_OK) {
        long osErrno = 0;
        curl().easy_getinfo(transfer.easy, CURLINFO_OS_ERRNO, &osErrno);
        finish(identifier, std::nullopt, makeURLError(urlErrorCode(result, osErrno, status)));
        return;
    }
    // curl reports 0 when it saw no status line, so there is no HTTP reply to hand on even though
    // the transfer succeeded.
    if (status < 100) {
        finish(identifier, std::nullopt, makeURLError(URLErrorCode::BadServerResponse));
        return;
    }
    const URL& requested = transfer.task->originalRequest().url;
    char* effective = nullptr;
    curl().easy_getinfo(transfer.easy, CURLINFO_EFFECTIVE_URL, &effective);
    // The string belongs to the curl handle and is parsed before finish() frees it. If it cannot
    // be parsed, the requested address stands in.
    auto answered = effective ? URL::fromString(effective) : std::nullopt;
    finish(identifier,
           HTTPURLResponse(answered.value_or(requested), static_cast<int>(status), std::move(transfer.reply.headers())),
           std::nullopt);
}

// Takes a transfer out of the map and answers its task, whether it succeeded, failed, was
// cancelled or timed out. An unknown identifier is ignored.
void TransferEngine::Impl::finish(std::uint64_t identifier, std::optional<HTTPURLResponse> response,
                                  std::optional<Error> error) {
    auto found = transfers.find(identifier);
    if (found == transfers.end()) return;
    auto transfer = std::move(found->second);
    transfers.erase(found);
    // Must precede reset(), since an easy handle has to leave the multi handle before it is
    // cleaned up.
    curl().multi_remove_handle(multi, transfer->easy);
    auto task = std::move(transfer->task);
    // With an error, whatever part of the body arrived is discarded.
    std::string body = error ? std::string() : std::move(transfer->reply.body());
    // Task and body have been moved out by now, so the curl objects are freed before the answer is
    // delivered.
    transfer.reset();
    if (task->claimCompletion()) {
        URLSessionDataTask::deliver(std::move(task), std::move(body), std::move(response), std::move(error));
    } else {
        releaseOnMainQueue(std::move(task));
    }
}

}  // namespace platform::detail
