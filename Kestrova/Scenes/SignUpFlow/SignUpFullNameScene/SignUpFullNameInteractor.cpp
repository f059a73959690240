/*
 * Starts the registration data from the entered names, then fetches the terms version, whose
 * outcome either opens the e-mail step or shows the error; a model lacking either name stops
 * before the fetch.
 */
#include "Kestrova/Scenes/SignUpFlow/SignUpFullNameScene/SignUpFullNameInteractor.h"

#include "Kestrova/Core/KestrovaManager.h"

std::shared_ptr<SignUpFullNameWorker> SignUpFullNameInteractor::worker() {
    if (!worker_) worker_ = std::make_shared<SignUpFullNameWorker>();
    return worker_;
}

void SignUpFullNameInteractor::passNameFieldValues(const SignUpFullNameModel& model) {
    // The user is replaced on every call while an existing record is kept, so an e-mail stored
    // there survives a second pass. These two lines also let the code below use both without a
    // null check.
    KestrovaManager::user() = User("", "", "", "", "", "", "", "");
    if (!KestrovaManager::registrationWSModel()) KestrovaManager::registrationWSModel() = RegistrationWSModel::create();
    if (!model.firstName || !model.lastName) return;
    KestrovaManager::registrationWSModel()->firstName = model.firstName;
    KestrovaManager::registrationWSModel()->lastName = model.lastName;
    KestrovaManager::user()->firstname = model.firstName;
    KestrovaManager::user()->lastname = model.lastName;
    std::weak_ptr<SignUpFullNamePresentationLogic> weakPresenter = presenter;
    worker()->getTermsAndConditionsVersion([weakPresenter](bool success, const std::optional<platform::Error>& error) {
        auto presenter = weakPresenter.lock();
        if (!presenter) return;
        if (success) {
            presenter->presentEmailScene();
        } else {
            presenter->presentErrorMessage(error);
        }
    });
}
