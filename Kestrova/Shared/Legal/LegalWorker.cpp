#include "Kestrova/Shared/Legal/LegalWorker.h"

#include "Platform/Network/URLComponents.h"
#include "Platform/Network/URLSession.h"
#include "Platform/UI/RichTextReader.h"

platform::Error LegalWorker::unreadableDocumentError() {
    return {"NSCocoaErrorDomain", 259, "The document couldn't be opened because it isn't in the correct format."};
}

void LegalWorker::getDataFromRTFHyperlinks(const std::string& hyperLink) {
    auto components = platform::URLComponents::fromString(hyperLink);
    auto url = components ? components->url() : std::nullopt;
    if (!url) return;
    // A worker made on the stack has no owner to keep; one held by a shared pointer lives until its reply.
    auto self = weak_from_this().lock();
    std::weak_ptr<LegalWorkerDelegate> receiver = delegate;
    auto task = platform::URLSession::shared().dataTask(
        *url, [self, receiver](std::string body, std::optional<platform::HTTPURLResponse> response,
                               std::optional<platform::Error> error) {
            // The delegate is asked for when the outcome arrives: the one set now, if it was changed meanwhile.
            auto target = self ? self->delegate.lock() : receiver.lock();
            if (error) {
                if (target) target->legalPoliciesError(error);
                return;
            }
            if (body.empty() || !response) return;
            auto document = platform::RichTextReader::read(body);
            if (!target) return;
            if (!document) {
                target->legalPoliciesError(unreadableDocumentError());
                return;
            }
            target->legalPoliciesRetrieved(response->statusCode(), document);
        });
    task->resume();
}
