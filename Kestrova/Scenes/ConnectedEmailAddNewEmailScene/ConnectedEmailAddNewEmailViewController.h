#pragma once
// Lets the signed-in user choose the kind of mailbox to add from the connected mailboxes screen: Google, or
// Microsoft (Outlook, Hotmail and Live). A row starts that provider's sign-in; a successful one puts the
// signed-in address on the list in scanning and returns to the connected mailboxes screen, which starts its
// scan. A failed or cancelled sign-in leaves the screen as it was, so another row can be tried. No analytics.
// Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailInteractor.h"
#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailPresenter.h"
#include "Kestrova/Scenes/ConnectedEmailAddNewEmailScene/ConnectedEmailAddNewEmailRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

// One provider row: its name, and a chevron.
class AddNewEmailTableViewCell final : public ui::TableViewCell {
public:
    static constexpr double rowHeight = 64;
    explicit AddNewEmailTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> emailProviderName() const { return emailProviderName_; }

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override { return {size.width, rowHeight}; }
    std::string className() const override { return "AddNewEmailTableViewCell"; }

private:
    std::shared_ptr<ui::Label> emailProviderName_;
    std::shared_ptr<ui::View> chevron_;
    std::shared_ptr<ui::View> separator_;
};

class ConnectedEmailAddNewEmailViewController : public ui::ViewController,
                                                public ui::TableViewDataSource,
                                                public ui::TableViewDelegate,
                                                public ConnectedEmailAddNewEmailDisplayLogic {
public:
    static std::shared_ptr<ConnectedEmailAddNewEmailViewController> getInstance();
    static std::shared_ptr<ConnectedEmailAddNewEmailViewController> create();

    std::shared_ptr<ConnectedEmailAddNewEmailBusinessLogic> interactor;
    std::shared_ptr<ConnectedEmailAddNewEmailRouter> router;
    std::shared_ptr<ui::TableView> addNewEmailTableView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void backButtonTapped();
    void displayOAuthLoginSuccess() override;
    void displayOAuthLoginFailed(const std::string& message) override;

    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::string className() const override { return "ConnectedEmailAddNewEmailViewController"; }

protected:
    ConnectedEmailAddNewEmailViewController() = default;
    friend class platform::Factory;

private:
    void setup();
};
