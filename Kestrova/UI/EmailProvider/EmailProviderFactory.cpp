/*
 * Picks the shared sign-in handler for a mail provider, asking on each request whether the mock
 * plays the providers. Sign-out goes the same way: the provider recorded in KestrovaManager is
 * looked up here again, so it reaches the handler that signed in as long as the mock setting has
 * not changed in between.
 */
#include "Kestrova/UI/EmailProvider/EmailProviderFactory.h"

#include "Kestrova/UI/EmailProvider/GmailHelper.h"
#include "Kestrova/UI/EmailProvider/MockProviderSignIn.h"
#include "Kestrova/UI/EmailProvider/OutlookHelper.h"
#include "Kestrova/Core/KestrovaManager.h"

std::shared_ptr<EmailProviderGenericInterface> EmailProviderFactory::getEmailProvider(EmailProvider provider) {
    // On the mock back-end the mock plays the providers too: no screen connecting a mailbox needs to know.
    const bool mock = MockProviderSignIn::playsProviders();
    switch (provider) {
    case EmailProvider::gmail:
        if (mock) return MockProviderSignIn::google();
        return GmailHelper::sharedInstance();
    case EmailProvider::hotmail:
    case EmailProvider::outlook:
        if (mock) return MockProviderSignIn::microsoft();
        return OutlookHelper::sharedInstance();
    case EmailProvider::yahoo:
    case EmailProvider::live:
    case EmailProvider::aol:
    case EmailProvider::invalidEmail: return nullptr;
    }
    return nullptr;
}

void EmailProviderHelper::doSignOut() {
    // Stands for "nothing recorded": it has no handler, so the lookup below gives null and the
    // sign-out is skipped.
    auto provider = EmailProvider::invalidEmail;
    if (KestrovaManager::emailProviderModel() && KestrovaManager::emailProviderModel()->emailProvider) {
        provider = *KestrovaManager::emailProviderModel()->emailProvider;
    }
    if (auto handler = EmailProviderFactory::getEmailProvider(provider)) handler->performSignOut();
}
