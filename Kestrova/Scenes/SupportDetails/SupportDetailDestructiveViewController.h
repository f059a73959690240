#pragma once
// The answers to cancelling premium and deleting the account: the answer screen with the entry's option rows
// under the answer and a red confirmation button in place of the mail button. Confirming asks once more in an
// alert; then cancelling premium clears the premium flag on this device and returns to the settings screen, and
// deleting the account signs out on this device and shows the welcome and login screens. Neither asks a service
// for anything. Which answer a screen is follows its entry's question. Main thread only.

#include <memory>

#include "Kestrova/Scenes/SupportDetails/SupportDetailsViewController.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Layout/StackView.h"

class SupportDetailDestructiveViewController final : public SupportDetailsViewController {
public:
    // A new destructive answer screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<SupportDetailDestructiveViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<SupportDetailDestructiveViewController> create();

    std::shared_ptr<ui::StackView> optionsStackView;
    // The confirmation last shown.
    std::shared_ptr<ui::AlertController> alert;

    // Whether this screen answers the cancel-premium question (any other entry, or none, is the delete answer).
    bool isCancelPremiumScreen() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;
    void bottomButtonTapped() override;

    void configureStackView();
    void showDeleteAccountAlert();
    void showCancelPremiumAlert();

    std::string className() const override { return "SupportDetailDestructiveViewController"; }

protected:
    SupportDetailDestructiveViewController() = default;
    friend class platform::Factory;

private:
    void deleteConfirmed();
    void cancelPremiumConfirmed();
};
