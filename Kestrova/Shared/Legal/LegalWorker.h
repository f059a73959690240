#pragma once
// Downloads one legal document (terms, privacy policy, open-source notices, premium terms) from the address the
// data service lists, reads it as rich text and reports to its delegate, on the main thread: the styled text
// with the reply's HTTP status (whatever it is: the caller decides what to accept), or the failure. An address
// that is no URL, or a reply without a body, reports nothing. Every call downloads the document again; nothing
// is kept. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/Core/Error.h"
#include "Platform/UI/AttributedString.h"

class LegalWorkerDelegate {
public:
    virtual ~LegalWorkerDelegate() = default;
    virtual void legalPoliciesRetrieved(int statusCode, const std::optional<ui::AttributedString>& description) = 0;
    virtual void legalPoliciesError(const std::optional<platform::Error>& error) = 0;
};

class LegalWorker : public std::enable_shared_from_this<LegalWorker> {
public:
    LegalWorker() = default;
    virtual ~LegalWorker() = default;

    std::weak_ptr<LegalWorkerDelegate> delegate;

    // The worker stays alive until the download it started has reported.
    virtual void getDataFromRTFHyperlinks(const std::string& hyperLink);

    // The error of a body that is not rich text.
    static platform::Error unreadableDocumentError();
};
