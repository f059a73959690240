/*
 * Folds the messaging service's two callbacks into one completion, which may be empty. A received
 * list goes to storage before success is reported, so the caller can rely on that order.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameWorker.h"

#include "Kestrova/Core/Models/LegalDocumentListReply.h"
#include "Kestrova/Core/Messaging/Messaging.h"

void SignUpFullNameWorker::getTermsAndConditionsVersion(Completion closure) {
    Messaging::instance()->termsAndConditionsGet(
        [closure](const std::shared_ptr<LegalPolicesResponseModel>& list) {
            storeLegalDocumentList(list);
            if (closure) closure(true, std::nullopt);
        },
        [closure](std::optional<platform::Error> error) {
            if (closure) closure(false, std::move(error));
        });
}
