/*
 * Decodes the update reply and holds the launch's update state in one shared object. Decoding does
 * not touch that state; it changes when the link is set.
 */
#include "Kestrova/Core/Models/CheckForUpdateModel.h"

Decoded<CheckForUpdateResponseModel> CheckForUpdateResponseModel::decode(const nlohmann::json& json) {
    return decoding::run([&] {
        decoding::requireObject(json);
        CheckForUpdateResponseModel model;
        model.updateURL = decoding::requiredString(json, "url");
        model.version = decoding::requiredString(json, "version");
        return model;
    });
}

QKAppUpdate& QKAppUpdate::sharedInstance() {
    // A function-local static is created once even when several threads race to it.
    static QKAppUpdate instance;
    return instance;
}

// Recomputed on each call, so a later nullopt or "" clears an earlier requirement.
void QKAppUpdate::setUpdateUrl(std::optional<std::string> updateUrl) {
    updateUrl_ = std::move(updateUrl);
    updateRequired = updateUrl_.has_value() && !updateUrl_->empty();
}

namespace testing {
void resetAppUpdate() {
    auto& state = QKAppUpdate::sharedInstance();
    state.currentVersion.reset();
    // The setter resets updateRequired along with the link.
    state.setUpdateUrl(std::nullopt);
}
}  // namespace testing
