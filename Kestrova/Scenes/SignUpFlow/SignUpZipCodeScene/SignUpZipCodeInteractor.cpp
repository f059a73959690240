/*
 * Checks the ZIP code through the worker and passes the outcome to the presenter. checkZipCode
 * records a valid code before reporting success, while checkZipCodeBeforeNext only reports. Both
 * hold the model and the interactor weakly while waiting, and drop an answer that arrives after
 * either is gone.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeInteractor.h"

#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Kestrova/Core/KestrovaManager.h"

std::shared_ptr<SignUpZipCodeWorker> SignUpZipCodeInteractor::worker() {
    if (!worker_) worker_ = std::make_shared<SignUpZipCodeWorker>();
    return worker_;
}

void SignUpZipCodeInteractor::zipCodeIsInvalid(SignUpZipCodeModel& model) {
    // The message goes into the model first because presentZipCodeError takes no argument.
    model.error = localizedString("QK_SignUp_ZipCode_ErrorMessage", "Error");
    if (presenter) presenter->presentZipCodeError();
}

void SignUpZipCodeInteractor::zipCodeIsValid() {
    if (presenter) presenter->presentZipCodeisValid();
}

void SignUpZipCodeInteractor::checkZipCode(const std::shared_ptr<SignUpZipCodeModel>& model) {
    if (!model) return;
    // A missing code is refused at once, without asking the worker; checkZipCodeBeforeNext ignores
    // it instead.
    if (!model->zipCode) {
        zipCodeIsInvalid(*model);
        return;
    }
    std::weak_ptr<SignUpZipCodeModel> weakModel = model;
    auto weak = platform::weakSelf(this);
    worker()->checkZipCodeValidity(*model->zipCode, [weakModel, weak](bool valid, std::optional<std::string> text) {
        auto model = weakModel.lock();
        auto self = weak.lock();
        if (!model || !self) return;
        auto presenter = self->presenter;
        if (!presenter) return;
        if (valid) {
            if (auto& record = KestrovaManager::registrationWSModel()) {
                record->zipCode = model->zipCode;
                // The worker's text has two meanings: the state for a valid code, otherwise a
                // message, which is compared below with the no-connection text to tell the two
                // failures apart.
                record->state = text;
            }
            presenter->presentValidationSuccess();
        } else if (text && *text == localizedString("QK_NoInternetConnectionMessage")) {
            presenter->presentNoInternetError(*text);
        } else {
            self->zipCodeIsInvalid(*model);
        }
    });
}

void SignUpZipCodeInteractor::checkZipCodeBeforeNext(const std::shared_ptr<SignUpZipCodeModel>& model) {
    if (!model || !model->zipCode) return;
    std::weak_ptr<SignUpZipCodeModel> weakModel = model;
    auto weak = platform::weakSelf(this);
    worker()->checkZipCodeValidity(*model->zipCode, [weakModel, weak](bool valid, const std::optional<std::string>&) {
        auto model = weakModel.lock();
        auto self = weak.lock();
        if (!model || !self) return;
        if (valid) {
            self->zipCodeIsValid();
        } else {
            self->zipCodeIsInvalid(*model);
        }
    });
}
