#pragma once
// The e-mail step's logic: classifies the typed address on every keystroke, and asks whether the address is
// still free. The address is normalised once (lower case, as a whole) before the check, and that same address
// is what the sign-up record and the session user keep for the sign-up request: the service is never asked
// about one address and then handed another. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailPresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpEmailScene/SignUpEmailWorker.h"

class SignUpEmailBusinessLogic {
public:
    virtual ~SignUpEmailBusinessLogic() = default;
    virtual void checkEmailAvailability(const std::string& emailString) = 0;
    virtual void validateEmail(const std::string& email) = 0;
};

class SignUpEmailDataStore {
public:
    virtual ~SignUpEmailDataStore() = default;
};

class SignUpEmailInteractor final : public SignUpEmailBusinessLogic, public SignUpEmailDataStore {
public:
    std::shared_ptr<SignUpEmailPresentationLogic> presenter;

    std::shared_ptr<SignUpEmailWorker> worker();
    void setWorker(std::shared_ptr<SignUpEmailWorker> worker) { worker_ = std::move(worker); }

    // The address every later step uses: the typed one in lower case.
    static std::string normalisedAddress(const std::string& typed);

    void checkEmailAvailability(const std::string& emailString) override;
    void validateEmail(const std::string& email) override;

private:
    std::shared_ptr<SignUpEmailWorker> worker_;
};
