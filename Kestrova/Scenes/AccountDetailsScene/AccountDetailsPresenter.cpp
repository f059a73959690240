/*
 * Forwards each outcome to the screen through a weak pointer, so an outcome that arrives after the
 * page has gone is dropped without touching it.
 */
#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailsPresenter.h"

#include "Kestrova/Core/Extensions/PlainStringExtensions.h"

void AccountDetailsPresenter::presentIsFavorite(bool isFavorite) {
    if (auto screen = viewController.lock()) screen->displayIsFavorite(isFavorite);
}

void AccountDetailsPresenter::presentFavoriteAccountFailed(const std::optional<platform::Error>&) {
    if (auto screen = viewController.lock())
        screen->displayFavoriteAccountFailed(
            localizedString("QK_SystemErrorMessage", "Something went wrong with our system."));
}
