#pragma once
// Keeps the legal-document list from a terms reply in the account store, for the screens that open the
// documents later. A reply that could not be read (no list) leaves the stored list as it was: the caller's flow
// goes on.

#include <memory>

#include "Kestrova/Core/Models/LegalPolicesResponseModel.h"

void storeLegalDocumentList(const std::shared_ptr<LegalPolicesResponseModel>& list);
