#pragma once
// The recognised mail providers and the result of one mailbox sign-in, as the
// user and mailbox records embed it. The sign-in handlers fill the credential;
// nothing here signs in.

#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/Shared/Models/JSONDecoding.h"

enum class EmailProvider { gmail, yahoo, hotmail, outlook, live, aol, invalidEmail };

std::string toString(EmailProvider provider);
template <>
std::optional<EmailProvider> fromString<EmailProvider>(std::string_view text);

// The provider an address belongs to: the label after the last "@" up to its
// first "." must name a provider exactly (case kept) and the text after the
// last "." must be "com" in any case; every other address is `invalidEmail`.
EmailProvider getEmailProvider(std::string_view address);

struct EmailProviderModel {
    EmailProviderModel(bool isSuccess, std::optional<std::string> emailId, std::optional<std::string> errorMessage,
                       std::optional<EmailProvider> emailProvider, std::optional<std::string> serverAuthCode)
        : isSuccess(isSuccess),
          emailId(std::move(emailId)),
          errorMessage(std::move(errorMessage)),
          emailProvider(emailProvider),
          serverAuthCode(std::move(serverAuthCode)) {}

    bool isSuccess = false;
    std::optional<std::string> emailId;
    std::optional<std::string> errorMessage;
    std::optional<EmailProvider> emailProvider;
    // The credential the sign-in produced; never part of any description or log line.
    std::optional<std::string> serverAuthCode;
    std::optional<std::string> refreshToken;
    std::optional<std::string> password;
};
