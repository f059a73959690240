#pragma once
// The premium welcome carousel's reports: a page view for each page the carousel comes to rest on (and for the
// first page when the carousel appears on it), and the "Get Started" action when the button is tapped on the last
// page. The carousel calls no service and stores nothing. Main thread only.

#include <memory>
#include <string>

#include "Platform/Core/Factory.h"

class PremiumUserWelcomeBusinessLogic {
public:
    virtual ~PremiumUserWelcomeBusinessLogic() = default;
    virtual void pageShown(int page) = 0;
    virtual void carouselAppeared(int currentPage) = 0;
    virtual void buttonTapped(int currentPage) = 0;
};

class PremiumUserWelcomeDataStore {
public:
    virtual ~PremiumUserWelcomeDataStore() = default;
};

// The carousel's presenter has nothing to tell its screen.
class PremiumUserWelcomePresentationLogic {
public:
    virtual ~PremiumUserWelcomePresentationLogic() = default;
};

class PremiumUserWelcomeDisplayLogic {
public:
    virtual ~PremiumUserWelcomeDisplayLogic() = default;
};

class PremiumUserWelcomePresenter final : public PremiumUserWelcomePresentationLogic {
public:
    std::weak_ptr<PremiumUserWelcomeDisplayLogic> viewController;
};

class PremiumUserWelcomeInteractor final : public PremiumUserWelcomeBusinessLogic, public PremiumUserWelcomeDataStore {
public:
    std::shared_ptr<PremiumUserWelcomePresentationLogic> presenter;

    void pageShown(int page) override;
    void carouselAppeared(int currentPage) override;
    void buttonTapped(int currentPage) override;

    // The analytics page name of a page index; any other index gives the carousel's general name.
    static std::string pageName(int page);
    static constexpr int lastPage = 2;
};
