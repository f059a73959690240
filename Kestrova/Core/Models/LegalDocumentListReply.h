#pragma once
// Keeps the legal-document list from a terms reply in the account store, for the screens that open the
// documents later. A reply that could not be read (no list) leaves the stored list as it was: the caller's flow
// goes on.

#include <memory>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"

KESTROVA_APP_CORE_API void storeLegalDocumentList(const std::shared_ptr<LegalPolicesResponseModel>& list);
