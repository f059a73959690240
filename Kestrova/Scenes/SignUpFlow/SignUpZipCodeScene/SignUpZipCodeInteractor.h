#pragma once
// The ZIP-code step's logic, on two paths. While typing, a five-digit entry is only rated valid or invalid.
// On Next, a valid code is written with its state into the sign-up record; the location service being
// unreachable is told apart from a refused code and reported as such. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeModel.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodePresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeWorker.h"
#include "Platform/Core/Object.h"

class SignUpZipCodeBusinessLogic {
public:
    virtual ~SignUpZipCodeBusinessLogic() = default;
    virtual void checkZipCode(const std::shared_ptr<SignUpZipCodeModel>& signUpZipCodeModel) = 0;
    virtual void checkZipCodeBeforeNext(const std::shared_ptr<SignUpZipCodeModel>& signUpZipCodeModel) = 0;
};

class SignUpZipCodeDataStore {
public:
    virtual ~SignUpZipCodeDataStore() = default;
};

class SignUpZipCodeInteractor final : public platform::Object,
                                      public SignUpZipCodeBusinessLogic,
                                      public SignUpZipCodeDataStore {
public:
    std::shared_ptr<SignUpZipCodePresentationLogic> presenter;

    std::shared_ptr<SignUpZipCodeWorker> worker();
    void setWorker(std::shared_ptr<SignUpZipCodeWorker> worker) { worker_ = std::move(worker); }

    void checkZipCode(const std::shared_ptr<SignUpZipCodeModel>& signUpZipCodeModel) override;
    void checkZipCodeBeforeNext(const std::shared_ptr<SignUpZipCodeModel>& signUpZipCodeModel) override;
    void zipCodeIsInvalid(SignUpZipCodeModel& model);
    void zipCodeIsValid();

private:
    std::shared_ptr<SignUpZipCodeWorker> worker_;
};
