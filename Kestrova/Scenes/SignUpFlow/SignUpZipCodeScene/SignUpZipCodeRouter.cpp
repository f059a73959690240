#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeRouter.h"

#include "Kestrova/Scenes/SceneScaffold.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpZipCodeScene/SignUpZipCodeViewController.h"
#include "Kestrova/Shared/Constants.h"
#include "Kestrova/Shared/Extensions/ViewControllerExtensions.h"
#include "Kestrova/Shared/PreviousVCHolder.h"
#include "Platform/UI/NavigationController.h"

void SignUpZipCodeRouter::navigateToPreviousScreen() {
    auto screen = viewController.lock();
    if (auto stack = screen ? screen->navigationController() : nullptr) stack->popViewController(true);
}

void SignUpZipCodeRouter::navigateToSignUpPhoneNumberScene() {
    auto phone = instantiateRegisteredScreen(SIGNUP_PHONENUMBER_STORYBOARD_ID, SIGNUP_PHONENUMBER_VC_ID);
    if (auto* holder = dynamic_cast<PreviousVCHolder*>(phone.get())) holder->previousVC = ViewControllerType::signUp;
    scene::push(viewController, phone);
}
