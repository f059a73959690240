#pragma once
// The icons of the mailbox screens, drawn in code at twice the point size: the envelope of a connected
// mailbox (red when it must be signed in again, blue otherwise), the syncing arrows of a mailbox being
// scanned, the three dots of a mailbox's menu, the logos of the providers reached by password, and the eye of
// the password field's show and hide button. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Drawing/Image.h"

// "mailRed", "mailBlue", "syncing", "ellipsis", "imap_yahoo", "imap_aol", "hidePassword" or "showPassword";
// null for any other name.
std::shared_ptr<ui::Image> mailboxIcon(const std::string& name);
