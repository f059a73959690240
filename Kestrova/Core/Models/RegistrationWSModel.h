#pragma once
// The record a new user's data travels in through the sign-up steps, from the
// full name to the verified phone number. The session state holds at most one;
// it is never written anywhere, and its password lives only in memory.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Core/Export.h"
#include "Kestrova/Core/Models/WebServiceModels.h"

class KESTROVA_APP_CORE_API RegistrationWSModel final : public ParentWSRequestModel {
public:
    static std::shared_ptr<RegistrationWSModel> create();
    // Own fields start at their initial values; the base reading decides success.
    static Decoded<std::shared_ptr<RegistrationWSModel>> decode(const nlohmann::json& json);

    // The international form of a phone number: "+1" and the number's decimal
    // digits in order, whatever else was typed (a typed country code stays).
    std::string getFormattedMobileNumber(const std::string& phoneNumber) const;

    const std::optional<std::string>& guid() const { return guid_; }
    void setGuid(std::optional<std::string> guid);

    std::optional<std::string> email;  // in lower case
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> mobileNumber;  // as the user typed it
    std::optional<std::string> password;
    std::optional<std::string> fullname;
    std::optional<std::string> sub;
    std::optional<std::string> userName;
    bool acceptedTermsConditions = false;
    std::optional<std::string> zipCode;
    std::optional<std::string> state;
    std::optional<std::string> transactionToken;

private:
    RegistrationWSModel() = default;

    std::optional<std::string> guid_;
};
