/*
 * Puts phone numbers, mail addresses, package files and JSON values into the forms other code asks
 * for, and starts telephone calls. The phone methods share one digit filter: trimmedPhoneNumber
 * strips the country prefix and passes the rest to formattedNumber, which lays the digits into its
 * mask. The file and JSON methods turn a failure into an empty result and a console line.
 * callFraudSpecialist differs from the rest: it changes app state and answers later, through its
 * callback.
 */
#include "Kestrova/Core/Utils.h"

#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/GlobalVariables.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Platform/Core/Console.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/ApplicationContext.h"
#include "Platform/Foundation/JSONParsing.h"
#include "Platform/Network/URL.h"
#include "Platform/Text/Text.h"

namespace {
std::string asciiDigits(const std::string& text) {
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9') digits += c;
    }
    return digits;
}
}  // namespace

// The leading :: picks the free function; without it the name would find this member again and the
// call would recurse without end.
EmailProvider Utils::getEmailProvider(const std::string& address) { return ::getEmailProvider(address); }

std::optional<nlohmann::json> Utils::loadFile(const std::string& fileName, const std::string& fileType,
                                              const platform::Bundle& bundle) {
    // Asked first so that a file the bundle lacks gives nothing silently; the console line is kept
    // for files that exist but do not read.
    if (!bundle.path(fileName, fileType)) return std::nullopt;
    if (fileType == "plist") {
        auto root = bundle.propertyList(fileName);
        if (root && (root->is_object() || root->is_array())) return root;
        if (!root) platform::consoleLine("error in reading file");
        return std::nullopt;
    }
    auto bytes = bundle.data(fileName, fileType);
    if (bytes) {
        auto parsed =
            platform::parseJSON(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
        if (!parsed.is_discarded()) return parsed;
    }
    platform::consoleLine("error in reading file");
    return std::nullopt;
}

std::vector<std::uint8_t> Utils::jsonToData(const nlohmann::json& json) {
    try {
        auto text = json.dump(2);
        return {text.begin(), text.end()};
    } catch (const nlohmann::json::exception& error) {
        platform::consoleLine(error.what());
        return {};
    }
}

std::string Utils::getErrorMessage(std::int64_t code) {
    if (code == 0 || code == 1) return localizedString("QK_CannotConnectMessage", "Cannot Connect");
    return localizedString("QK_SystemErrorMessage", "Error");
}

std::string Utils::getFormattedMobileNumber(const std::string& phoneNumber) { return "+1" + asciiDigits(phoneNumber); }

std::string Utils::formattedNumber(const std::string& number) {
    static constexpr std::string_view mask = "XXX-XXX-XXXX";
    auto digits = asciiDigits(number);
    std::string result;
    std::size_t next = 0;
    for (char slot : mask) {
        // Testing before the slot is written keeps a hyphen from trailing: "999" stays "999",
        // while "9995" becomes "999-5". The mask has ten digit slots, so further digits are
        // dropped.
        if (next == digits.size()) break;
        if (slot == 'X') {
            result += digits[next++];
        } else {
            result += slot;
        }
    }
    return result;
}

std::string Utils::trimmedPhoneNumber(const std::string& phoneNumber) {
    if (phoneNumber.empty()) return "555.555.5555";
    std::string rest = phoneNumber;
    // The prefix has to go before the digits are filtered, or its 1 would take the first slot:
    // "+19999999999" would come out as "199-999-9999" instead of "999-999-9999". After an erase
    // the search resumes at the same index, where the following text now begins.
    for (auto at = rest.find("+1"); at != std::string::npos; at = rest.find("+1", at)) rest.erase(at, 2);
    return formattedNumber(rest);
}

std::string Utils::trimEmailAndShowEllipsis(const std::string& emailString) {
    auto firstAt = emailString.find('@');
    auto lastAt = emailString.rfind('@');
    std::string local = emailString.substr(0, firstAt);
    std::string domain = lastAt == std::string::npos ? emailString : emailString.substr(lastAt + 1);
    if (platform::text::characterCount(local) >= 30) local = platform::text::prefix(local, 30) + "...";
    return local + "@" + domain;
}

std::string Utils::getAppVersion() {
    const auto& info = platform::Bundle::main().infoDictionary();
    auto version = info.find("CFBundleShortVersionString");
    // The type test matters because get<std::string>() throws on a value that is not a string.
    if (version != info.end() && version->is_string()) return version->get<std::string>();
    return localizedString("QK_No_App_Version", "No app version");
}

bool Utils::isPrivacyPolicyModelThere(const AccountModel& account) { return ::isPrivacyPolicyModelThere(account); }

void Utils::callFraudSpecialist(const std::string& supportNumber, const std::optional<std::string>& taggingScreenName,
                                std::function<void(bool taken)> outcome) {
    auto url = platform::URL::fromString(supportNumber);
    if (!url || !platform::canOpenURL(url->absoluteString())) {
        // Queued rather than called directly, so a refusal, too, reaches the caller after this
        // method has returned.
        if (outcome) platform::DispatchQueue::main().async([outcome] { outcome(false); });
        return;
    }
    // Raised before the open request, so it already holds when the prompt appears, and after the
    // checks, because a refused link shows no prompt.
    GlobalVariables::isUserPromptPresent() = true;
    platform::openURLWithCompletion(url->absoluteString(), [taggingScreenName, outcome](bool taken) {
        if (taken && taggingScreenName) {
            SiteCatalystTaggingHelper::callAdobeTracker(
                SiteCatalystTaggingHelper::AdobeTrackingHelperMethods::trackSCActionContextData, "Call",
                {{"prop12", *taggingScreenName}, {"prop13", "Call"}});
        }
        if (outcome) outcome(taken);
    });
}
