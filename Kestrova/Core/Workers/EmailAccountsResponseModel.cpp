/*
 * Reads a mailbox record from JSON and writes it back, keeping the service's own texts beside the
 * values derived from them. Decoding goes through the same setters as later changes, so the
 * derived status and epoch are filled in one place. Writing uses the raw texts alone, so a status
 * the app does not know survives a round trip.
 */
#include "Kestrova/Core/Workers/EmailAccountsResponseModel.h"

#include "Kestrova/Core/Models/ModelText.h"

std::string toString(EmailAccountStatus status) {
    return status == EmailAccountStatus::active ? "Active" : "ReAuthenticate";
}

// The match is exact and case-sensitive: "active" gives no status.
template <>
std::optional<EmailAccountStatus> fromString<EmailAccountStatus>(std::string_view text) {
    if (text == "Active") return EmailAccountStatus::active;
    if (text == "ReAuthenticate") return EmailAccountStatus::reAuthenticate;
    return std::nullopt;
}

// The constructor is private, which rules out std::make_shared here.
std::shared_ptr<EmailAccountsResponseModel> EmailAccountsResponseModel::create() {
    return std::shared_ptr<EmailAccountsResponseModel>(new EmailAccountsResponseModel());
}

Decoded<std::shared_ptr<EmailAccountsResponseModel>> EmailAccountsResponseModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        const auto& object = decoding::requireObject(json);
        auto model = create();
        model->emailAccountId = decoding::requiredInt64(object, "emailAccountId");
        model->emailAddress = decoding::requiredString(object, "emailAddress");
        // Optional texts in the lenient sense: a member of another kind counts as missing.
        auto text = [&](const char* key) -> std::optional<std::string> {
            auto found = object.find(key);
            if (found == object.end() || !found->is_string()) return std::nullopt;
            return found->get<std::string>();
        };
        model->setStatusRaw(text("status"));
        // The record is new at this point, so an unreadable time leaves the epoch unset while the
        // text itself is kept.
        model->setLastScanTime(text("lastScanTime"));
        return model;
    });
}

void EmailAccountsResponseModel::setStatusRaw(std::optional<std::string> statusRaw) {
    statusRaw_ = std::move(statusRaw);
    status = statusRaw_ ? fromString<EmailAccountStatus>(*statusRaw_) : std::nullopt;
}

void EmailAccountsResponseModel::setLastScanTime(std::optional<std::string> lastScanTime) {
    lastScanTime_ = std::move(lastScanTime);
    if (!lastScanTime_) {
        lastScanTimeEpoch.reset();
        return;
    }
    if (auto seconds = modeltext::serviceDateSeconds(*lastScanTime_)) lastScanTimeEpoch = seconds;
}

void to_json(nlohmann::json& json, const EmailAccountsResponseModel& model) {
    json = nlohmann::json::object();
    if (model.emailAccountId) json["emailAccountId"] = *model.emailAccountId;
    if (model.emailAddress) json["emailAddress"] = *model.emailAddress;
    // Assigning `status` directly does not change what is written; only setStatusRaw() does.
    if (model.statusRaw()) json["status"] = *model.statusRaw();
    if (model.lastScanTime()) json["lastScanTime"] = *model.lastScanTime();
}
