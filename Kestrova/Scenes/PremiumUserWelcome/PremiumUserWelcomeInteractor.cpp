#include "Kestrova/Scenes/PremiumUserWelcome/PremiumUserWelcomeInteractor.h"

#include "Kestrova/Core/Analytics/SiteCatalystTaggingHelper.h"
#include "Kestrova/Core/Constants.h"

namespace {
using Methods = SiteCatalystTaggingHelper::AdobeTrackingHelperMethods;
}

std::string PremiumUserWelcomeInteractor::pageName(int page) {
    std::string name = std::string(APP_HEADER) + "/Premium/";
    switch (page) {
    case 0: return name + "SplashOne";
    case 1: return name + "SplashTwo";
    case 2: return name + "SplashThree";
    default: return name + "Splash";
    }
}

void PremiumUserWelcomeInteractor::pageShown(int page) {
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCPageViewContextData, pageName(page),
                                                SiteCatalystTaggingHelper::ContextData{});
}

// Later pages, and the first one reached again by a swipe, are reported when a swipe comes to rest.
void PremiumUserWelcomeInteractor::carouselAppeared(int currentPage) {
    if (currentPage == 0) pageShown(0);
}

void PremiumUserWelcomeInteractor::buttonTapped(int currentPage) {
    if (currentPage != lastPage) return;
    const auto label = toString(SiteCatalystTaggingHelper::PageReference::getStarted);
    SiteCatalystTaggingHelper::callAdobeTracker(Methods::trackSCActionContextData, label,
                                                {{"prop12", pageName(lastPage)}, {"prop13", label}});
}
