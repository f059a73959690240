#pragma once
// Saves a change of first and last name: sends both names as typed, and on the service's success writes the
// changed ones into the signed-in user record, shows the matching toast and reports which name changed. A lost
// connection, a failure, a reply without a result code and a save that could not be sent all end in the failure
// message. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityWorker.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"

class LoginAndSecurityPresentationLogic;

class LoginAndSecurityBusinessLogic {
public:
    virtual ~LoginAndSecurityBusinessLogic() = default;
    virtual void updateUserMetadata(const std::string& firstName, const std::string& lastName) = 0;
};

class LoginAndSecurityInteractor final : public platform::Object, public LoginAndSecurityBusinessLogic {
public:
    std::shared_ptr<LoginAndSecurityPresentationLogic> presenter;

    // Made on first use; a test may put its own in first.
    std::shared_ptr<LoginAndSecurityWorker> worker();
    void setWorker(std::shared_ptr<LoginAndSecurityWorker> worker) { worker_ = std::move(worker); }

    void updateUserMetadata(const std::string& firstName, const std::string& lastName) override;

protected:
    LoginAndSecurityInteractor() = default;
    friend class platform::Factory;

private:
    void handleReply(const std::string& firstName, const std::string& lastName,
                     const std::optional<std::string>& result, const std::optional<platform::Error>& error);
    std::shared_ptr<LoginAndSecurityWorker> worker_;
};
