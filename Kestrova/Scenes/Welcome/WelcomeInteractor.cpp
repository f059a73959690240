/*
 * Returns the shared update flag; when it is set, a missing presenter skips the alert but not the
 * answer.
 */
#include "Kestrova/Scenes/Welcome/WelcomeInteractor.h"

#include "Kestrova/Scenes/Welcome/WelcomePresenter.h"
#include "Kestrova/Core/Models/CheckForUpdateModel.h"

bool WelcomeInteractor::checkIfUpdateIsRequired() {
    bool updateRequired = QKAppUpdate::sharedInstance().updateRequired;
    if (updateRequired && presenter) presenter->presentUpdateRequiredMessage();
    return updateRequired;
}
