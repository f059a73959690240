#pragma once
// The locked-account scene decides nothing: its screen is a fixed message. The roles exist so the scene is wired
// like every other. Main thread only.

#include <memory>

class UserLockPresentationLogic;

class UserLockBusinessLogic {
public:
    virtual ~UserLockBusinessLogic() = default;
};

class UserLockDataStore {
public:
    virtual ~UserLockDataStore() = default;
};

class UserLockInteractor final : public UserLockBusinessLogic, public UserLockDataStore {
public:
    std::shared_ptr<UserLockPresentationLogic> presenter;
};
