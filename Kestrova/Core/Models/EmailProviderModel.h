#pragma once
// The recognised mail providers and the result of one mailbox sign-in, as the
// user and mailbox records embed it. The sign-in handlers fill the credential;
// nothing here signs in.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/JSONDecoding.h"

enum class EmailProvider { gmail, yahoo, hotmail, outlook, live, aol, invalidEmail };

KESTROVA_APP_CORE_API std::string toString(EmailProvider provider);
template <>
KESTROVA_APP_CORE_API std::optional<EmailProvider> fromString<EmailProvider>(std::string_view text);

// The last label of a provider's domain.
enum class EmailProviderDomainSuffix { com };

KESTROVA_APP_CORE_API std::string toString(EmailProviderDomainSuffix suffix);
template <>
KESTROVA_APP_CORE_API std::optional<EmailProviderDomainSuffix> fromString<EmailProviderDomainSuffix>(
    std::string_view text);

// The suffixes a provider's addresses may end in: only "com", for every provider.
KESTROVA_APP_CORE_API std::vector<EmailProviderDomainSuffix> validDomainSuffixes(EmailProvider provider);

// The provider an address belongs to: the label after the last "@" up to its
// first "." must name a provider in any letter case and the text after the
// last "." must be "com" in any case; every other address is `invalidEmail`.
KESTROVA_APP_CORE_API EmailProvider getEmailProvider(std::string_view address);

struct KESTROVA_APP_CORE_API EmailProviderModel {
    EmailProviderModel(bool isSuccess, std::optional<std::string> emailId, std::optional<std::string> errorMessage,
                       std::optional<EmailProvider> emailProvider, std::optional<std::string> serverAuthCode)
        : isSuccess(isSuccess),
          emailId(std::move(emailId)),
          errorMessage(std::move(errorMessage)),
          emailProvider(emailProvider),
          serverAuthCode(std::move(serverAuthCode)) {}

    // The record of a sign-in whose credential is an OAuth 2 refresh token.
    static EmailProviderModel withRefreshToken(bool isSuccess, std::optional<std::string> emailId,
                                               std::optional<std::string> errorMessage,
                                               std::optional<EmailProvider> emailProvider,
                                               std::optional<std::string> refreshToken) {
        EmailProviderModel model(isSuccess, std::move(emailId), std::move(errorMessage), emailProvider, std::nullopt);
        model.refreshToken = std::move(refreshToken);
        return model;
    }
    // The record of a mailbox reached with its password.
    static EmailProviderModel withPassword(bool isSuccess, std::optional<std::string> emailId,
                                           std::optional<std::string> errorMessage,
                                           std::optional<EmailProvider> emailProvider,
                                           std::optional<std::string> password) {
        EmailProviderModel model(isSuccess, std::move(emailId), std::move(errorMessage), emailProvider, std::nullopt);
        model.password = std::move(password);
        return model;
    }

    bool isSuccess = false;
    std::optional<std::string> emailId;
    std::optional<std::string> errorMessage;
    std::optional<EmailProvider> emailProvider;
    // The credential the sign-in produced; never part of any description or log line.
    std::optional<std::string> serverAuthCode;
    std::optional<std::string> refreshToken;
    std::optional<std::string> password;
};
