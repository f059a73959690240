#include "Kestrova/Core/Models/LegalDocumentListReply.h"

#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"
#include "Kestrova/Core/AccountManager.h"
#include "Platform/Core/Console.h"

void storeLegalDocumentList(const std::optional<MessagingReply>& reply) {
    const nlohmann::json* json = reply ? reply->json() : nullptr;
    if (!json || !json->is_object()) return;
    auto list = LegalPolicesResponseModel::decode(*json);
    if (list) {
        AccountManager::sharedInstance().setCurrentLegalPolicesResponseModel(std::move(*list));
    } else {
        platform::consoleLine(list.error().description());
    }
}
