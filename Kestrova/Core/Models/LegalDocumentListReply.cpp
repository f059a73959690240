/*
 * Hands a list that was read to the shared account manager; null changes nothing.
 */
#include "Kestrova/Core/Models/LegalDocumentListReply.h"

#include "Kestrova/Core/AccountManager.h"

void storeLegalDocumentList(const std::shared_ptr<LegalPolicesResponseModel>& list) {
    if (list) AccountManager::sharedInstance().setCurrentLegalPolicesResponseModel(list);
}
