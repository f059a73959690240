#pragma once
// The found-user-name scene calls no service and decides nothing: its screen shows the user name it was given.
// The interactor, its worker and the scene's models keep the scene's shape. Main thread only.

#include <memory>

class ForgotUserNamePresentationLogic;

// The scene's models: it has no records of its own.
enum class ForgotUserName {};

class ForgotUserNameWorker {};

class ForgotUserNameBusinessLogic {
public:
    virtual ~ForgotUserNameBusinessLogic() = default;
};

class ForgotUserNameDataStore {
public:
    virtual ~ForgotUserNameDataStore() = default;
};

class ForgotUserNameInteractor final : public ForgotUserNameBusinessLogic, public ForgotUserNameDataStore {
public:
    std::shared_ptr<ForgotUserNamePresentationLogic> presenter;
    std::shared_ptr<ForgotUserNameWorker> worker;
};
