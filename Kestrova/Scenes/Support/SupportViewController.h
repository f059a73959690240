#pragma once
// The help list: the frequently asked questions (cancelling premium only for premium users), each opening its
// answer, and the bottom bar's button that writes to support. The list is built once, when the screen is made.
// Row taps and the button are reported; the screen reports no page view. Main thread only.

#include <memory>
#include <vector>

#include "Kestrova/Scenes/Support/SupportInteractor.h"
#include "Kestrova/Scenes/Support/SupportModels.h"
#include "Kestrova/Scenes/Support/SupportPresenter.h"
#include "Kestrova/Scenes/Support/SupportRouter.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class SupportViewController : public ui::ViewController,
                              public ui::TableViewDataSource,
                              public ui::TableViewDelegate,
                              public SupportDisplayLogic,
                              public CustomInputAccessoryViewDelegate {
public:
    // A new help list from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<SupportViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<SupportViewController> create();

    std::shared_ptr<ui::TableView> supportTableView;
    std::shared_ptr<SupportBusinessLogic> interactor;
    std::shared_ptr<SupportRoutingLogic> router;
    const std::vector<SupportSection> supportScreenModel;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void backButtonTapped();

    int numberOfSections(ui::TableView&) override { return 1; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    void tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return 20; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView&, int) override;
    double tableViewHeightForFooterInSection(ui::TableView&, int) override;

    void displayMailViewController(const std::shared_ptr<ui::MailComposeViewController>& mailViewController) override;
    void displayMailViewController(const platform::Error& error) override;
    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;
    void bottomButtonTapped() override;

    std::string className() const override { return "SupportViewController"; }

protected:
    SupportViewController();
    friend class platform::Factory;

private:
    void setup();
    void addSiteCatalystTagging(ui::TableView& table, const ui::IndexPath& indexPath);

    const std::string siteCatalystPageName;
};
