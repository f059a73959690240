#pragma once
// Ends a password or user-name recovery: wipes the user names, one-time code, masked number and new password that
// the recovery screens carried from screen to screen in the session state, leaving them present and empty. Also
// part of the session reset at sign-out. Main thread only.

#include "Kestrova/Core/Export.h"

KESTROVA_APP_CORE_API void clearPasswordRecoveryValues();
