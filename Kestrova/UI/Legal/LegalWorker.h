#pragma once
// Downloads one legal document (terms, privacy policy, open-source notices, premium terms) from the address the
// legal-document list gives, reads it as rich text and tells its delegate. Only https addresses are fetched (and
// plain http to this machine, where the service's staging copy runs); a document larger than
// `maximumDocumentSize` is refused. Every outcome after a request reaches the delegate once, on the main thread:
// the styled text with the reply's status (whatever the status), or an error. An address that is not a URL, or
// not an https one, is reported as an error at once. Each download keeps the worker alive until it ends; a
// delegate that is gone by then hears nothing. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "Platform/Core/Error.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Text/AttributedString.h"

class LegalWorkerDelegate {
public:
    virtual ~LegalWorkerDelegate() = default;
    virtual void legalPoliciesRetrieved(int statusCode, const std::optional<ui::AttributedString>& description) = 0;
    virtual void legalPoliciesError(const std::optional<platform::Error>& error) = 0;
};

class LegalWorker final : public platform::Object {
public:
    static constexpr std::size_t maximumDocumentSize = 8 * 1024 * 1024;
    // The error domain of the worker's own refusals (address, size, unreadable body).
    static constexpr const char* errorDomain = "KestrovaLegalDocument";
    enum ErrorCode { unsupportedAddress = 1, documentTooLarge = 2, emptyDocument = 3, unreadableDocument = 4 };

    static std::shared_ptr<LegalWorker> create() { return std::make_shared<LegalWorker>(); }
    LegalWorker() = default;

    std::weak_ptr<LegalWorkerDelegate> delegate;

    void getDataFromRTFHyperlinks(const std::string& hyperLink);

    // Whether the worker fetches from this address: https, or http to the loopback host.
    static bool isAllowedAddress(const std::string& hyperLink);

private:
    void report(const std::optional<platform::Error>& error);
};
