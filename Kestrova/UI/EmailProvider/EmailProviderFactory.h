#pragma once
// Which sign-in handler serves a mail provider (Google for Gmail, Microsoft for Outlook and Hotmail, none for
// the others; on the mock back-end the mock's players of the same two), and the end of the provider session at
// sign-out. Both hand out the process-wide handlers. Main thread only.

#include <memory>

#include "Kestrova/UI/EmailProvider/EmailProviderGenericInterface.h"

class EmailProviderFactory final {
public:
    EmailProviderFactory() = delete;
    static std::shared_ptr<EmailProviderGenericInterface> getEmailProvider(EmailProvider provider);
};

class EmailProviderHelper final {
public:
    EmailProviderHelper() = delete;
    // Signs out of the provider of the session's recorded sign-in; nothing when none is recorded or the
    // provider has no handler.
    static void doSignOut();
};
