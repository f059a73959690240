/*
 * Sends the user name for a forgotten password and passes the outcome to the presenter.
 * validateUserName stores the name, then calls the worker. An error goes straight on; otherwise
 * the first description text is masked and stored before success is announced, because the code
 * screen is given the stored number.
 */
#include "Kestrova/Scenes/ForgotPasswordFlow/ForgotPasswordValidateUserScene/ForgotPasswordValidateUserInteractor.h"

#include <vector>

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Text/Text.h"

namespace {
// The reply's "description" list of texts; nothing when it is missing or holds anything but texts.
std::optional<std::vector<std::string>> descriptionTexts(const nlohmann::json& reply) {
    auto found = reply.find("description");
    if (found == reply.end() || !found->is_array()) return std::nullopt;
    std::vector<std::string> texts;
    for (const auto& item : *found) {
        if (!item.is_string()) return std::nullopt;
        texts.push_back(item.get<std::string>());
    }
    return texts;
}
}  // namespace

std::shared_ptr<ForgotPasswordWorker> ForgotPasswordValidateUserInteractor::worker() {
    if (!worker_) worker_ = std::make_shared<ForgotPasswordWorker>();
    return worker_;
}

void ForgotPasswordValidateUserInteractor::validateUserName(const ForgotPasswordRequest& model) {
    KestrovaManager::forgotPasswordUserName() = model.userName;
    // The callback captures this copy instead of the interactor, so it does not depend on the
    // interactor still being there when the reply comes.
    auto presenter = this->presenter;
    worker()->checkUsernameAvailability(model, [presenter](ServiceJSON reply, std::optional<platform::Error> error) {
        if (!presenter) return;
        if (error) {
            presenter->presentCheckUserExistsError(*error);
            return;
        }
        if (reply && reply->is_object()) {
            auto texts = descriptionTexts(*reply);
            // A reply without the hint cannot name the phone the code went to; an empty list counts the same.
            if (!texts || texts->empty()) return;
            KestrovaManager::maskedUserPhoneNumberInForgotPasswordFlow() = getMaskedMobile(texts->front());
        }
        presenter->presentCheckUserExistsSuccess();
    });
}

std::string ForgotPasswordValidateUserInteractor::getMaskedMobile(const std::string& number) {
    // "5551234567" gives "xxx-xxx-4567". "1234" is too short, and "12345-ab" ends in "5-ab", so
    // both give the plain mask and show nothing of the input.
    if (platform::text::characterCount(number) > 4) {
        auto lastFour = platform::text::suffix(number, 4);
        if (isNumber(lastFour)) return "xxx-xxx-" + lastFour;
    }
    return "xxx-xxx-xxxx";
}
