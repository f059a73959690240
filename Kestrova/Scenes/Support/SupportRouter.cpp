/*
 * Opens the answer screen for a help entry. Both public methods differ only in the storyboard and
 * identifier they give to pushAnswer, which creates the screen, hands it the entry and pushes it.
 */
#include "Kestrova/Scenes/Support/SupportRouter.h"

#include "Kestrova/Scenes/ScreenScaffold.h"
#include "Kestrova/Scenes/Support/SupportViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/Extensions/ViewControllerExtensions.h"

namespace {
// The answer screen of `storyboard`, handed its entry, pushed over the help list.
void pushAnswer(const std::weak_ptr<SupportViewController>& list, const std::string& storyboard,
                const std::string& identifier, const SupportItem& item) {
    auto screen = list.lock();
    // Checked before anything is created, so no answer screen is built that could not be pushed.
    if (!screen || !screen->navigationController()) return;
    auto answer = instantiateRegisteredScreen(storyboard, identifier);
    // The entry goes in before the push, so the screen has it by the time it appears. A screen
    // that doesn't implement SupportItemInput is still pushed, without an entry.
    if (auto input = std::dynamic_pointer_cast<SupportItemInput>(answer)) input->setSupportItem(item);
    screen::push(list, answer);
}
}  // namespace

void SupportRouter::navigateToSupportDetailsViewController(const SupportItem& item) {
    pushAnswer(viewController, SUPPORT_DETAILS_STORYBOARD_ID, SUPPORT_DETAILS_STORYBOARD_ID, item);
}

void SupportRouter::navigateToSupportDetailsDestructiveViewController(const SupportItem& item) {
    pushAnswer(viewController, SUPPORT_DETAILS_DESTRUCTIVE_STORYBOARD, SUPPORT_DETAILS_DESTRUCTIVE_STORYBOARD_ID, item);
}
