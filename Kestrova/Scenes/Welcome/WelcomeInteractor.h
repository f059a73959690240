#pragma once
// The welcome scene's one question: may the user leave the welcome screen, or must the app be updated first?
// Answered afresh from the process-wide update state on every call; when an update is required the presenter is
// asked to show the forced-update alert. No worker, no data store. Main thread only.

#include <memory>

class WelcomeBusinessLogic {
public:
    virtual ~WelcomeBusinessLogic() = default;
    virtual bool checkIfUpdateIsRequired() = 0;
};

class WelcomePresentationLogic;

class WelcomeInteractor final : public WelcomeBusinessLogic {
public:
    std::shared_ptr<WelcomePresentationLogic> presenter;

    bool checkIfUpdateIsRequired() override;
};
