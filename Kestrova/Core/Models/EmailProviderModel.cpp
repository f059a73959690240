/*
 * Maps mail addresses and stored texts to providers, and providers back to text. One table serves
 * both directions of the provider conversion, so a text written by toString() reads back as the
 * same case. getEmailProvider() cuts the host name and the suffix out of the address, lower-cases
 * both and looks them up through fromString(), answering `invalidEmail` for whatever does not
 * match.
 */
#include "Kestrova/Core/Models/EmailProviderModel.h"

#include <algorithm>
#include <cctype>
#include <array>
#include <utility>

namespace {
// A provider without a row here would be written as "invalidEmail" and could not be read back; the
// array's length has to match the rows.
constexpr std::array<std::pair<EmailProvider, const char*>, 7> providerTexts = {{
    {EmailProvider::gmail, "gmail"},
    {EmailProvider::yahoo, "yahoo"},
    {EmailProvider::hotmail, "hotmail"},
    {EmailProvider::outlook, "outlook"},
    {EmailProvider::live, "live"},
    {EmailProvider::aol, "aol"},
    {EmailProvider::invalidEmail, "invalidEmail"},
}};

// Lower-casing by ASCII rules is exact for the one suffix there is: no other
// character lower-cases to a letter of "com".
std::optional<EmailProviderDomainSuffix> suffixOf(std::string_view text) {
    std::string lowered(text);
    for (auto& character : lowered) {
        if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    }
    return fromString<EmailProviderDomainSuffix>(lowered);
}
}  // namespace

std::string toString(EmailProviderDomainSuffix) { return "com"; }

template <>
std::optional<EmailProviderDomainSuffix> fromString<EmailProviderDomainSuffix>(std::string_view text) {
    if (text == "com") return EmailProviderDomainSuffix::com;
    return std::nullopt;
}

std::vector<EmailProviderDomainSuffix> validDomainSuffixes(EmailProvider) { return {EmailProviderDomainSuffix::com}; }

std::string toString(EmailProvider provider) {
    for (const auto& [value, text] : providerTexts) {
        if (value == provider) return text;
    }
    return "invalidEmail";
}

template <>
std::optional<EmailProvider> fromString<EmailProvider>(std::string_view text) {
    for (const auto& [value, name] : providerTexts) {
        if (text == name) return value;
    }
    return std::nullopt;
}

EmailProvider getEmailProvider(std::string_view address) {
    // The last period of the whole address counts, even one before the "@": "a.com@gmail" has the
    // suffix "com@gmail" and is refused.
    auto lastPeriod = address.rfind('.');
    if (lastPeriod == std::string_view::npos) return EmailProvider::invalidEmail;
    auto suffix = address.substr(lastPeriod + 1);
    auto lastAt = address.rfind('@');
    // Text without an "@" is taken as a host, so "gmail.com" alone gives gmail.
    auto host = lastAt == std::string_view::npos ? address : address.substr(lastAt + 1);
    // Domain names are case-insensitive: "Gmail.com" is Gmail, so its mailbox signs in with Google.
    std::string name(host.substr(0, host.find('.')));
    // The unsigned parameter keeps bytes above 127 from reaching std::tolower as negative values,
    // which would be undefined.
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char character) { return static_cast<char>(std::tolower(character)); });
    // A plain value rather than an optional one: gcc 12 takes the optional's later reads for uninitialised.
    const EmailProvider provider = name == "invalidemail"
                                       ? EmailProvider::invalidEmail
                                       : fromString<EmailProvider>(name).value_or(EmailProvider::invalidEmail);
    auto domainSuffix = suffixOf(suffix);
    if (provider == EmailProvider::invalidEmail || !domainSuffix) return EmailProvider::invalidEmail;
    auto valid = validDomainSuffixes(provider);
    if (std::find(valid.begin(), valid.end(), *domainSuffix) == valid.end()) return EmailProvider::invalidEmail;
    return provider;
}
