/*
 * Checks an address, starts the download and turns its outcome into one delegate call. The
 * completion tests the outcome in order, from a failed request to an unreadable body, and returns
 * at the first failure, so the delegate hears either an error or the text. Each step relies on the
 * ones before it having passed.
 */
#include "Kestrova/UI/Legal/LegalWorker.h"

#include <algorithm>

#include "Platform/Network/URL.h"
#include "Platform/Network/URLSession.h"
#include "Platform/UI/Text/RichTextReader.h"

namespace {
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

platform::Error workerError(int code, std::string description) {
    return platform::Error{LegalWorker::errorDomain, code, std::move(description)};
}
}  // namespace

bool LegalWorker::isAllowedAddress(const std::string& hyperLink) {
    auto url = platform::URL::fromString(hyperLink);
    if (!url || !url->scheme()) return false;
    auto scheme = lowered(*url->scheme());
    auto host = url->host();
    // This stands before the scheme test so that an https address naming no host is refused too.
    if (!host || host->empty()) return false;
    if (scheme == "https") return true;
    return scheme == "http" &&
           (*host == "127.0.0.1" || lowered(*host) == "localhost" || *host == "[::1]" || *host == "::1");
}

void LegalWorker::report(const std::optional<platform::Error>& error) {
    // Locking keeps the delegate alive for the length of the call.
    if (auto listener = delegate.lock()) listener->legalPoliciesError(error);
}

void LegalWorker::getDataFromRTFHyperlinks(const std::string& hyperLink) {
    if (!isAllowedAddress(hyperLink)) {
        report(workerError(unsupportedAddress, "The document's address is not a secure web address."));
        return;
    }
    // isAllowedAddress has already parsed this same text, so the optional holds a URL when it is
    // dereferenced below.
    auto url = platform::URL::fromString(hyperLink);
    // The task holds the worker until its completion has run, so a download outlives a scene that let go.
    auto self = platform::strongSelf(this);
    auto task = platform::URLSession::shared().dataTask(
        *url, [self](const std::string& body, std::optional<platform::HTTPURLResponse> response,
                     const std::optional<platform::Error>& error) {
            // Tested before the response, so that a failed request reports its own error and not
            // the bad-server one below.
            if (error) return self->report(error);
            if (!response)
                return self->report(platform::Error{platform::URLErrorDomain, platform::URLErrorCode::BadServerResponse,
                                                    "The server's reply was not a web reply."});
            // A body of exactly 8388608 bytes still passes.
            if (body.size() > maximumDocumentSize)
                return self->report(workerError(documentTooLarge, "The document is larger than any legal document."));
            if (body.empty()) return self->report(workerError(emptyDocument, "The document arrived empty."));
            auto text = platform::RichTextReader::read(body);
            if (!text) return self->report(workerError(unreadableDocument, "The document is not readable rich text."));
            if (auto listener = self->delegate.lock()) listener->legalPoliciesRetrieved(response->statusCode(), *text);
        });
    task->resume();
}
