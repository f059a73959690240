#pragma once
// A static page about the app's notifications, among the settings pages: a picture of a notification badge, a
// heading and two short texts under the title "Notifications", with a back button. It reports its page view at
// every appearance. No screen opens it yet; it is reached through the storyboard registry. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/NotificationInfoScene/NotificationInfoInteractor.h"
#include "Kestrova/Scenes/NotificationInfoScene/NotificationInfoPresenter.h"
#include "Kestrova/Scenes/NotificationInfoScene/NotificationInfoRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/ViewController.h"

class NotificationInfoViewController : public ui::ViewController, public NotificationInfoDisplayLogic {
public:
    // Made by the storyboard's factory (registered in SceneRegistration.cpp); wired as its layout is loaded.
    static std::shared_ptr<NotificationInfoViewController> create();

    std::shared_ptr<NotificationInfoBusinessLogic> interactor;
    std::shared_ptr<NotificationInfoRouter> router;
    std::shared_ptr<ui::View> badgeView;

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void backButtonTapped();

    std::string className() const override { return "NotificationInfoViewController"; }

protected:
    NotificationInfoViewController();
    friend class platform::Factory;

private:
    void awakeFromNib();
    void setup();
    std::shared_ptr<ui::Label> heading_;
    std::shared_ptr<ui::Label> description_;
    std::shared_ptr<ui::Label> settingsNote_;
};
