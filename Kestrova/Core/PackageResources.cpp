/*
 * Answers three separate questions, on the process environment, a bundled JSON file and a
 * mail-provider word. Only the first keeps its answer, in a function-local static.
 */
#include "Kestrova/Core/PackageResources.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string_view>

#include "Kestrova/Core/Constants.h"
#include "Platform/Foundation/JSONParsing.h"

bool isRunningTestCases() {
    static const bool running = std::getenv(TEST_RUNNER_ENVIRONMENT_VARIABLE) != nullptr;
    return running;
}

std::optional<nlohmann::json> readFromJSON(const std::string& resourceName, const platform::Bundle& bundle) {
    auto bytes = bundle.data(resourceName, "json");
    if (!bytes) return std::nullopt;
    auto parsed = platform::parseJSON(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    // A discarded parse becomes nullopt, while a file holding just the JSON text null still comes
    // back as a present value.
    if (parsed.is_discarded()) return std::nullopt;
    return parsed;
}

bool isValidEmailDomain(const std::string& domain) {
    static constexpr std::array<std::string_view, 7> providerWords = {
        "microsoft", "skype", "live", "outlook", "hotmail", CONFIGURED_EMAIL_DOMAIN_WORD, "gmail"};
    return std::find(providerWords.begin(), providerWords.end(), domain) != providerWords.end();
}
