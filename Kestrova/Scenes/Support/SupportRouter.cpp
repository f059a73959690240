#include "Kestrova/Scenes/Support/SupportRouter.h"

#include "Kestrova/Scenes/SceneScaffold.h"
#include "Kestrova/Scenes/Support/SupportViewController.h"
#include "Kestrova/Scenes/SupportDetails/SupportDetailDestructiveViewController.h"
#include "Kestrova/Shared/Constants.h"
#include "Platform/UI/Storyboard.h"

void SupportRouter::navigateToSupportDetailsViewController(const SupportItem& item) {
    auto details = ui::Storyboard::named(SUPPORT_DETAILS_STORYBOARD_ID)
                       ->instantiate<SupportDetailsViewController>(SUPPORT_DETAILS_STORYBOARD_ID);
    details->supportItem = item;
    scene::push(viewController, details);
}

void SupportRouter::navigateToSupportDetailsDestructiveViewController(const SupportItem& item) {
    auto details = SupportDetailDestructiveViewController::getInstance();
    details->supportItem = item;
    scene::push(viewController, details);
}
