#pragma once
// The sign-in record of the mailbox the mailbox screens are working on: the session user's own while signing
// up, otherwise the mailbox being added. Read afresh at every call, as the sign-up flag can change between
// screens. Main thread only.

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/EmailProviderModel.h"

// Null when the record the flag selects is missing.
KESTROVA_APP_CORE_API EmailProviderModel* sessionMailboxProviderModel();
