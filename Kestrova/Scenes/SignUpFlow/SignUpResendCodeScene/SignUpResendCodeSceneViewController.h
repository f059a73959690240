/*
 * Joins the table, its row, the keyboard bar and the scene's results in one object by implementing
 * the interface each of them calls. The row reports up through its delegate methods, the bar
 * through bottomButtonTapped, and results arrive through the display methods. What they share is
 * resendCodeCell, the row now in use, and isValidationError, the state in which the next reload
 * fills it.
 */
#pragma once
// A one-row form on which the user re-enters the phone number the sign-up code goes to and asks for a new code
// with the keyboard bar's Next; it lies directly above the code screen and returns there once the code has been
// asked for. Works on the sign-up record only. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/SignUpResendCodeSceneInteractor.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/SignUpResendCodeScenePresenter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/SignUpResendCodeSceneRouter.h"
#include "Kestrova/Scenes/SignUpFlow/SignUpResendCodeScene/UIComponents/ResendCodeTableViewCell.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class SignUpResendCodeSceneViewController : public ui::ViewController,
                                            public SignUpResendCodeSceneDisplayLogic,
                                            public ResendCodeTableViewCellDelegate,
                                            public CustomInputAccessoryViewDelegate,
                                            public ui::TableViewDataSource,
                                            public ui::TableViewDelegate {
public:
    static std::shared_ptr<SignUpResendCodeSceneViewController> getInstance();
    static std::shared_ptr<SignUpResendCodeSceneViewController> create();

    std::shared_ptr<ui::Label> screenHeader;
    std::shared_ptr<ui::TableView> resendCodeTableView;
    // The interactor and the router are each tested for null before use, so a tap or a result that
    // comes without them is dropped.
    std::shared_ptr<SignUpResendCodeSceneBusinessLogic> interactor;
    std::shared_ptr<SignUpResendCodeSceneRouter> router;
    // Null until the table first asks for its row, so users of it test it first. One pointer is
    // enough because the table has one section with one row.
    std::shared_ptr<ResendCodeTableViewCell> resendCodeCell;
    // Read each time the row is configured; refreshCell changes it and then reloads the table.
    bool isValidationError = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void setupContainerView();
    void enableBottomButton() override;
    void disableBottomButton() override;
    void refreshCell(bool isErrorPresent) override;

    void bottomButtonTapped() override;
    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;

    int numberOfSections(ui::TableView&) override { return 1; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    // Leaves the height to the row itself, since a fixed value would not follow the error text as
    // it appears, wraps or goes.
    double tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableView::automaticDimension;
    }

    void displayNewVerificationCode() override;
    void displayPopUpError(const std::string& message) override;
    void displayError(const std::string& message) override;

    std::string className() const override { return "SignUpResendCodeSceneViewController"; }

protected:
    // Protected, with the factory as friend, so that outside code cannot put a screen on the
    // stack, where shared_from_this would fail.
    SignUpResendCodeSceneViewController() = default;
    friend class platform::Factory;

private:
    void setup();
};
