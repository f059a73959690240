/*
 * Keeps the provider names in one table and classifies addresses by comparing their host's first
 * label with it.
 */
#include "Kestrova/Shared/EmailProvider/EmailProviderModel.h"

#include <array>
#include <utility>

namespace {
// Both conversions walk this table. The 7 must grow with the rows: too small does not compile, and
// too large leaves null texts that fromString would compare.
constexpr std::array<std::pair<EmailProvider, const char*>, 7> providerTexts = {{
    {EmailProvider::gmail, "gmail"},
    {EmailProvider::yahoo, "yahoo"},
    {EmailProvider::hotmail, "hotmail"},
    {EmailProvider::outlook, "outlook"},
    {EmailProvider::live, "live"},
    {EmailProvider::aol, "aol"},
    {EmailProvider::invalidEmail, "invalidEmail"},
}};

// Every provider takes only this suffix. Lower-casing it by ASCII rules is exact
// here: no other character lower-cases to a letter of "com".
bool isAcceptedSuffix(std::string_view suffix) {
    if (suffix.size() != 3) return false;
    std::string lowered(suffix);
    for (auto& character : lowered) {
        if (character >= 'A' && character <= 'Z') character = static_cast<char>(character - 'A' + 'a');
    }
    return lowered == "com";
}
}  // namespace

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
    auto lastPeriod = address.rfind('.');
    if (lastPeriod == std::string_view::npos) return EmailProvider::invalidEmail;
    auto suffix = address.substr(lastPeriod + 1);
    auto lastAt = address.rfind('@');
    auto host = lastAt == std::string_view::npos ? address : address.substr(lastAt + 1);
    auto name = host.substr(0, host.find('.'));
    auto provider = fromString<EmailProvider>(name);
    // The table also holds the text "invalidEmail", so a host label of that spelling parses and
    // has to be turned away here.
    if (!provider || *provider == EmailProvider::invalidEmail || !isAcceptedSuffix(suffix)) {
        return EmailProvider::invalidEmail;
    }
    return *provider;
}
