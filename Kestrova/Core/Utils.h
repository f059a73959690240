#pragma once
// General utilities of the app: phone-number forms, the app's version, package files, JSON to bytes, the
// message for an error code, mail-provider detection and shortened addresses. Pure except where a line says
// otherwise; main thread for the package and console ones.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/EmailProviderModel.h"
#include "Platform/Foundation/Bundle.h"

class AccountModel;

class KESTROVA_APP_CORE_API Utils final {
public:
    Utils() = delete;

    // The provider of an address: only "<provider>.com" domains (in any letter case) are recognised; everything
    // else is `invalidEmail`.
    static EmailProvider getEmailProvider(const std::string& address);

    // The parsed root of the package file "<fileName>.<fileType>": for "plist" its dictionary or list, for
    // any other type its JSON (top-level fragments allowed). Nothing when the file is missing; a file that
    // cannot be read or parsed logs "error in reading file" and gives nothing.
    static std::optional<nlohmann::json> loadFile(const std::string& fileName, const std::string& fileType,
                                                  const platform::Bundle& bundle = platform::Bundle::main());

    // The value as pretty-printed JSON bytes; a value that cannot be written (text that is not UTF-8) logs
    // the error and gives empty bytes, which then fail any decoding.
    static std::vector<std::uint8_t> jsonToData(const nlohmann::json& json);

    // The localized message for an error code: codes 0 and 1 cannot connect, anything else the system error.
    static std::string getErrorMessage(std::int64_t code);

    // "+1" followed by every decimal digit of the text ("999-999-9999" gives "+19999999999").
    static std::string getFormattedMobileNumber(const std::string& phoneNumber);
    // The digits of the text laid into "XXX-XXX-XXXX" from the left, stopping where the digits end.
    static std::string formattedNumber(const std::string& number);
    // "555.555.5555" for the empty text; otherwise the text without any "+1", formatted as above.
    static std::string trimmedPhoneNumber(const std::string& phoneNumber);

    // The local part cut to 30 characters and "..." when it has 30 or more, "@", the domain.
    static std::string trimEmailAndShowEllipsis(const std::string& emailString);

    // The package's short version, or the localized "QK_No_App_Version" when it has none.
    static std::string getAppVersion();

    // Places a call to a telephone link ("tel:..."): when it parses and the application can open it, marks
    // the system prompt (so no privacy cover hides the call prompt) and opens it; once the system reports the
    // call placed, a given screen name is tagged with the action "Call". Anything else does nothing but tell
    // `outcome`, which hears, on the main queue, whether a program took the call. Main thread.
    static void callFraudSpecialist(const std::string& supportNumber,
                                    const std::optional<std::string>& taggingScreenName = std::nullopt,
                                    std::function<void(bool taken)> outcome = {});

    // True as soon as one domain entry of the account holds retrieved categories.
    static bool isPrivacyPolicyModelThere(const AccountModel& account);
};
