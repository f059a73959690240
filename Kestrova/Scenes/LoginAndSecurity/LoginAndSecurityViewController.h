#pragma once
// The signed-in user's profile and login details: first and last name (editable, saved with the bar's Save
// button, which is enabled only while both names hold more than white space), phone number, contact e-mail,
// user name and a masked password with the way to change it. Everything shown comes from the signed-in user
// record. A failed save offers Retry or Cancel (back to the settings list). Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityCells.h"
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityInteractor.h"
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityPresenter.h"
#include "Kestrova/Scenes/LoginAndSecurity/LoginAndSecurityRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/AlertController.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class LoginAndSecurityViewController : public ui::ViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public LoginAndSecurityDisplayLogic,
                                       public LoginAndSecurityInfoCellDelegate {
public:
    enum class LoginAndSecurityTableViewSection {
        loginAndSecurityFullName = 0,
        loginAndSecurityPhoneNumber = 1,
        loginAndSecurityEmail = 2,
        loginAndSecurityInfo = 3,
    };

    // A new profile-and-login screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<LoginAndSecurityViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<LoginAndSecurityViewController> create();

    std::shared_ptr<ui::TableView> loginAndSecurityTableView;
    std::shared_ptr<LoginAndSecurityBusinessLogic> interactor;
    std::shared_ptr<LoginAndSecurityRouter> router;
    std::optional<ui::Color> previousNavBarColor;
    // The names row last handed out; Save reads the names from it.
    std::shared_ptr<LoginAndSecurityInfoCell> userInfoCell;
    const double bottomCellConstraint = 55.0;
    const double extendedBottomCellConstraint = 100.0;
    static constexpr int numOfSections = 4;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void saveButtonTapped();
    void backButtonTapped();
    void enableSaveButton() override;
    void disableSaveButton() override;
    void changePasswordButtonTapped() override;
    std::shared_ptr<ui::AlertController> notifyUser(const std::string& message);
    void displaySaveUserInfoSuccess() override;
    void displaySaveUserInfoFailed(const std::string& message) override;

    int numberOfSections(ui::TableView&) override { return numOfSections; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    double tableViewHeightForFooterInSection(ui::TableView&, int) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 0; }

    std::shared_ptr<ui::BarButtonItem> saveItem() const { return saveItem_; }

    std::string className() const override { return "LoginAndSecurityViewController"; }

protected:
    LoginAndSecurityViewController();
    friend class platform::Factory;

private:
    void setup();
    void reloadNamesRow();

    std::shared_ptr<ui::BarButtonItem> saveItem_;
    const std::string siteCatalystPageName;
};
