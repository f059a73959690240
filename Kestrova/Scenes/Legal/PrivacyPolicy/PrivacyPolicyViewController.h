#pragma once
// The sign-up flow's privacy-policy page over the blue background: a greeting with the agreement sentence and
// its links, the policy in brief from the app package, and the full policy downloaded when the page loads.
// The table always has these three rows; a failed download shows its alert and leaves the first two usable.
// Main thread only.

#include <memory>
#include <optional>

#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyCells.h"
#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyInteractor.h"
#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyPresenter.h"
#include "Kestrova/Scenes/Legal/PrivacyPolicy/PrivacyPolicyRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class PrivacyPolicyViewController : public ui::ViewController,
                                    public ui::TableViewDataSource,
                                    public ui::TableViewDelegate,
                                    public PrivacyPolicyDisplayLogic,
                                    public PrivacyPolicyHeaderCellDelegate {
public:
    enum class privacyPolicyTableViewCell {
        privacyPolicyHeader = 0,
        privacyPolicyPartOne = 1,
        privacyPolicyPartTwo = 2
    };

    // A new privacy-policy page from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<PrivacyPolicyViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<PrivacyPolicyViewController> create();

    std::shared_ptr<ui::TableView> privacyPolicyTableView;
    std::shared_ptr<PrivacyPolicyBusinessLogic> interactor;
    std::shared_ptr<PrivacyPolicyRouter> router;
    std::optional<ui::AttributedString> privacyPolicyAttributedString;
    static constexpr int numberOfRowsInTable = 3;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void registerCells();
    void scrollToDetailPrivacyPolicy() override;
    void navigateToTermsAndConditionsScene() override;
    void displayPrivacyPolicy(const ui::AttributedString& privacyPolicy) override;
    void displayError(const std::string& error) override;

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return numberOfRowsInTable; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;

    std::string className() const override { return "PrivacyPolicyViewController"; }

protected:
    PrivacyPolicyViewController() = default;
    friend class platform::Factory;

private:
    void setup();
    // An error met while the page loads waits until it is on display.
    std::optional<std::string> pendingError_;
    bool onDisplay_ = false;
};
