/*
 * Creates and decodes the sign-up record; decoding fills only the part inherited from the base
 * class, and the sign-up fields keep their initial values.
 */
#include "Kestrova/Core/Models/RegistrationWSModel.h"

#include "Platform/Core/Console.h"
#include "Platform/Text/Text.h"

std::shared_ptr<RegistrationWSModel> RegistrationWSModel::create() {
    return std::shared_ptr<RegistrationWSModel>(new RegistrationWSModel());
}

Decoded<std::shared_ptr<RegistrationWSModel>> RegistrationWSModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        auto model = create();
        model->readBase(json);
        return model;
    });
}

void RegistrationWSModel::setGuid(std::optional<std::string> guid) {
    guid_ = std::move(guid);
    // The printed line is fixed text, so the guid itself stays out of the console.
    platform::consoleLine(
        "\xF0\x9F\xA4\xB9\xF0\x9F\x8F\xBB\xE2\x99\x82\xEF\xB8\x8F"
        "did set guid");
}

// For example, "(555) 010-0000" gives "+15550100000", while "1 555 010 0000" gives
// "+115550100000".
std::string RegistrationWSModel::getFormattedMobileNumber(const std::string& phoneNumber) const {
    // Digits of every script count and stay as typed, as the platform's digit set has it.
    return "+1" + platform::text::keepingDecimalDigits(phoneNumber);
}
