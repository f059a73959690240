#include "Kestrova/Scenes/FootprintScene/FootprintInteractor.h"

#include "Kestrova/Shared/EmailProvider/EmailProviderFactory.h"
#include "Kestrova/Shared/EmailProvider/EmailProviderModel.h"

std::vector<viz::VizUserAccount> FootprintInteractor::performAccountConversion(
    const std::vector<FootprintAccountSnapshot>& accounts) {
    return worker ? worker->convertAccounts(accounts) : std::vector<viz::VizUserAccount>{};
}

void FootprintInteractor::setupEmailProvider(const std::string& provider) {
    auto known = fromString<EmailProvider>(provider);
    if (!known) return;
    emailProviderHelper = EmailProviderFactory::getEmailProvider(*known);
}

void FootprintInteractor::handleReconnect(const std::shared_ptr<ui::ViewController>& viewController) {
    if (!emailProviderHelper) return;
    emailProviderHelper->performSignIn(viewController, [](EmailProviderModel) {});
}

void FootprintInteractor::changeFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails, bool isFavorite) {
    if (worker) worker->changeAccountFavoriteStatus(accountDetails, isFavorite);
}
