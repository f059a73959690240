/*
 * Maps a normalised origin to the function that answers for it, in one table shared by the
 * process. Registration and lookup build their keys with the same function, so differently written
 * forms of one origin meet. A mutex guards each access to the table.
 */
#include "Platform/Network/LocalOrigin.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>

namespace platform {

namespace {
struct Origins {
    std::mutex mutex;
    std::map<std::string, LocalOrigin::Responder> served;
};

Origins& origins() {
    static Origins* shared = new Origins();  // lives until exit: tasks may look it up from any thread
    return *shared;
}

std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// "scheme://host[:port]" in lower case, the default port left out; nothing for what no session could ask for.
std::optional<std::string> keyOf(const URL& url) {
    if (!url.scheme() || !url.host() || url.host()->empty()) return std::nullopt;
    auto scheme = lowered(*url.scheme());
    if (scheme != "http" && scheme != "https") return std::nullopt;
    auto key = scheme + "://" + lowered(*url.host());
    const int defaultPort = scheme == "https" ? 443 : 80;
    if (url.port() && *url.port() != defaultPort) key += ":" + std::to_string(*url.port());
    return key;
}

std::optional<std::string> originKey(std::string_view origin) {
    auto url = URL::fromString(origin);
    // Stricter than the lookup, which ignores path and query: an origin to register may have at
    // most a bare "/".
    if (!url || url->query() || url->fragment() || !(url->path().empty() || url->path() == "/")) return std::nullopt;
    return keyOf(*url);
}
}  // namespace

bool LocalOrigin::serve(std::string_view origin, Responder responder) {
    auto key = originKey(origin);
    // An empty responder is refused, so whatever responderFor finds can be called.
    if (!key || !responder) return false;
    std::lock_guard lock(origins().mutex);
    // Serving an origin again replaces its earlier responder.
    origins().served[*key] = std::move(responder);
    return true;
}

void LocalOrigin::stopServing(std::string_view origin) {
    auto key = originKey(origin);
    if (!key) return;
    std::lock_guard lock(origins().mutex);
    origins().served.erase(*key);
}

std::optional<LocalOrigin::Responder> LocalOrigin::responderFor(const URL& url) {
    auto key = keyOf(url);
    if (!key) return std::nullopt;
    std::lock_guard lock(origins().mutex);
    auto found = origins().served.find(*key);
    if (found == origins().served.end()) return std::nullopt;
    // The copy lets the caller run the responder without the lock, and keeps it usable if
    // stopServing removes the entry meanwhile.
    return found->second;
}

}  // namespace platform
