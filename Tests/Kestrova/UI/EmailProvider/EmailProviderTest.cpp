/*
 * Checks how provider names and mail domains become EmailProvider values, how an
 * EmailProviderModel holds its credential, and which sign-in handler a provider leads to. The
 * first tests work on plain values. The factory tests depend on process-wide state, the session in
 * KestrovaManager and the shared Gmail and Outlook helpers, so their fixture replaces it around
 * each test. Sign-out is followed from the provider recorded in the session, through
 * EmailProviderHelper, to the handler that serves it.
 */
#include <gtest/gtest.h>

#include "Kestrova/UI/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/Core/Models/EmailProviderModel.h"
#include "Kestrova/UI/EmailProvider/GmailHelper.h"
#include "Kestrova/UI/EmailProvider/OutlookHelper.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Kestrova/Core/Utils.h"

namespace {

TEST(EmailProvider, RawValuesAreExactAndEveryProviderTakesOnlyCom) {
    // An empty optional marks a text that must not parse. Raw values are matched exactly, so
    // "Outlook" and "GMAIL" fail, while "invalidEmail" is itself a value that parses.
    const std::pair<const char*, std::optional<EmailProvider>> texts[] = {
        {"gmail", EmailProvider::gmail},
        {"yahoo", EmailProvider::yahoo},
        {"hotmail", EmailProvider::hotmail},
        {"outlook", EmailProvider::outlook},
        {"live", EmailProvider::live},
        {"aol", EmailProvider::aol},
        {"invalidEmail", EmailProvider::invalidEmail},
        {"Outlook", std::nullopt},
        {"GMAIL", std::nullopt},
        {"invalidemail", std::nullopt},
        {"", std::nullopt},
        {"gmail ", std::nullopt},
    };
    for (const auto& [text, provider] : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(fromString<EmailProvider>(text), provider);
        // The round trip applies just to rows that parse; the other rows have no value to
        // dereference.
        if (provider) {
            EXPECT_EQ(toString(*provider), text);
            EXPECT_EQ(validDomainSuffixes(*provider),
                      std::vector<EmailProviderDomainSuffix>{EmailProviderDomainSuffix::com});
        }
    }
    EXPECT_EQ(fromString<EmailProviderDomainSuffix>("com"), EmailProviderDomainSuffix::com);
    EXPECT_EQ(fromString<EmailProviderDomainSuffix>("COM"), std::nullopt);
    EXPECT_EQ(fromString<EmailProviderDomainSuffix>("co"), std::nullopt);
}

TEST(EmailProvider, DetectionFromTheAddress) {
    // Unlike the raw values, detection has no empty result: an unknown domain comes back as
    // invalidEmail. The provider and its suffix must be the whole domain, so "gmail.com" matches
    // while "mail.gmail.com" and "gmail.co.uk", with three pieces each, do not.
    const std::pair<const char*, EmailProvider> addresses[] = {
        {"ann@gmail.com", EmailProvider::gmail},
        {"ann.lee@yahoo.com", EmailProvider::yahoo},
        {"ann@hotmail.com", EmailProvider::hotmail},
        {"ann@outlook.COM", EmailProvider::outlook},
        {"ann@live.Com", EmailProvider::live},
        {"ann@aol.com", EmailProvider::aol},
        {"odd@name@gmail.com", EmailProvider::gmail},  // the text after the last "@" counts
        {"ann@Gmail.com", EmailProvider::gmail},       // domains ignore letter case
        {"ann@HOTMAIL.COM", EmailProvider::hotmail},
        {"ann@mail.gmail.com", EmailProvider::invalidEmail},  // a sub-domain
        {"ann@gmail.co.uk", EmailProvider::invalidEmail},     // a country suffix
        {"ann@gmail.net", EmailProvider::invalidEmail},
        {"ann@example.com", EmailProvider::invalidEmail},
        {"ann@invalidEmail.com", EmailProvider::invalidEmail},
        {"gmail.com", EmailProvider::gmail},         // no "@": the whole text is the domain
        {"ann@gmail", EmailProvider::invalidEmail},  // no ".": fewer than two pieces
        {"", EmailProvider::invalidEmail},
        {"ann@gmail.", EmailProvider::invalidEmail},
    };
    for (const auto& [address, provider] : addresses) {
        SCOPED_TRACE(address);
        EXPECT_EQ(Utils::getEmailProvider(address), provider);
    }
}

TEST(EmailProviderModel, EachInitializerCarriesOnlyItsCredential) {
    // The last argument is the credential in all three ways of building a model. The constructor
    // stores it as the server code, and the two named functions store it as the refresh token or
    // the password, leaving the other two fields empty.
    EmailProviderModel code(true, "ann@gmail.com", std::nullopt, EmailProvider::gmail, "server-code");
    EXPECT_EQ(code.serverAuthCode, "server-code");
    EXPECT_FALSE(code.refreshToken);
    EXPECT_FALSE(code.password);

    auto token = EmailProviderModel::withRefreshToken(false, std::nullopt, "Email Error", EmailProvider::outlook, "rt");
    EXPECT_FALSE(token.isSuccess);
    EXPECT_EQ(token.errorMessage, "Email Error");
    EXPECT_EQ(token.refreshToken, "rt");
    EXPECT_FALSE(token.serverAuthCode);
    EXPECT_FALSE(token.password);

    auto password = EmailProviderModel::withPassword(true, "ann@aol.com", std::nullopt, EmailProvider::aol, "pw");
    EXPECT_EQ(password.password, "pw");
    EXPECT_FALSE(password.serverAuthCode);
    EXPECT_FALSE(password.refreshToken);
}

class EmailProviderFactoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::replaceSession();
        testing::resetGmailHelper();
        // A helper made from empty settings is enough here, because these tests compare handlers
        // and sign out but never start a sign-in.
        testing::setOutlookHelper(OutlookHelper::create(nlohmann::json::object()));
    }
    void TearDown() override {
        testing::replaceSession();
        testing::resetGmailHelper();
        testing::setOutlookHelper(nullptr);
    }
};

TEST_F(EmailProviderFactoryTest, GoogleServesGmailMicrosoftServesOutlookAndHotmailTheRestHaveNone) {
    auto gmail = EmailProviderFactory::getEmailProvider(EmailProvider::gmail);
    EXPECT_EQ(gmail, EmailProviderFactory::getEmailProvider(EmailProvider::gmail));
    // Pointers are compared, not contents: the factory has to hand out the shared helper itself,
    // or a sign-out would act on a different object from the sign-in.
    EXPECT_EQ(gmail, std::static_pointer_cast<EmailProviderGenericInterface>(GmailHelper::sharedInstance()));

    auto outlook = EmailProviderFactory::getEmailProvider(EmailProvider::outlook);
    // Checked first because two null pointers would also pass the equality checks that follow.
    EXPECT_TRUE(outlook);
    EXPECT_EQ(outlook, EmailProviderFactory::getEmailProvider(EmailProvider::hotmail));
    EXPECT_EQ(outlook, std::static_pointer_cast<EmailProviderGenericInterface>(OutlookHelper::sharedInstance()));

    for (auto provider : {EmailProvider::yahoo, EmailProvider::live, EmailProvider::aol, EmailProvider::invalidEmail}) {
        EXPECT_FALSE(EmailProviderFactory::getEmailProvider(provider)) << toString(provider);
    }
}

TEST_F(EmailProviderFactoryTest, SignOutReachesOnlyTheRecordedProvidersHandler) {
    auto outlook = OutlookHelper::sharedInstance();
    // The stored address serves as the probe. Outlook's sign-out clears it, so as long as it
    // survives, that handler was not reached.
    outlook->userEmail = "ann@outlook.com";

    EmailProviderHelper::doSignOut();  // nothing recorded
    EXPECT_EQ(outlook->userEmail, "ann@outlook.com");

    // The fourth argument, the provider, is empty, so a record exists but names no handler to sign
    // out.
    KestrovaManager::emailProviderModel() =
        EmailProviderModel(true, "ann@outlook.com", std::nullopt, std::nullopt, std::nullopt);
    EmailProviderHelper::doSignOut();  // recorded without a provider
    EXPECT_EQ(outlook->userEmail, "ann@outlook.com");

    KestrovaManager::emailProviderModel()->emailProvider = EmailProvider::gmail;
    EmailProviderHelper::doSignOut();
    EXPECT_EQ(outlook->userEmail, "ann@outlook.com");

    // Hotmail shares Outlook's handler, so this sign-out clears the address although the recorded
    // provider is not outlook.
    KestrovaManager::emailProviderModel()->emailProvider = EmailProvider::hotmail;
    EmailProviderHelper::doSignOut();
    EXPECT_FALSE(outlook->userEmail);
}

}  // namespace
