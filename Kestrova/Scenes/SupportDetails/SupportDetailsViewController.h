#pragma once
// One help question with its answer, and the bottom bar's button that writes to support. An answer that names
// the settings screen is rebuilt sentence by sentence with the settings items' names in bold. The screen is
// opened by the help list with its entry set before the view loads. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Scenes/Support/SupportModels.h"
#include "Kestrova/Scenes/SupportDetails/SupportDetailsInteractor.h"
#include "Kestrova/Scenes/SupportDetails/SupportDetailsPresenter.h"
#include "Kestrova/Scenes/SupportDetails/SupportDetailsRouter.h"
#include "Kestrova/UI/GlobalViews/CustomInputAccessoryView.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Navigation/ViewController.h"

class SupportDetailsViewController : public ui::ViewController,
                                     public SupportDetailsDisplayLogic,
                                     public CustomInputAccessoryViewDelegate,
                                     public SupportItemInput {
public:
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<SupportDetailsViewController> create();

    std::shared_ptr<ui::Label> supportDetailTitleLabel;
    std::shared_ptr<ui::Label> supportDetailDescriptionLabel;
    std::shared_ptr<SupportDetailsBusinessLogic> interactor;
    std::shared_ptr<SupportDetailsRoutingLogic> router;
    // The entry shown; set by the opener before the view loads.
    std::optional<SupportItem> supportItem;
    void setSupportItem(const SupportItem& item) override { supportItem = item; }
    const ui::Font faqDetailsFont;

    // The answer's text: `description` as the answer label shows it (see setupBoldTextForDescription).
    static ui::AttributedString boldSettingsAnswer(const std::string& description, const ui::Font& font);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    void setupBoldTextForDescription();
    void backButtonTapped();
    void displayMailViewController(const std::shared_ptr<ui::MailComposeViewController>& mailViewController) override;
    void displayMailViewController(const platform::Error& error) override;
    CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() override;
    void bottomButtonTapped() override;

    std::string className() const override { return "SupportDetailsViewController"; }

protected:
    SupportDetailsViewController();
    friend class platform::Factory;
    void setup();

    // A view shown under the answer (the destructive answers' option rows); laid out to its own height.
    std::shared_ptr<ui::View> belowAnswer;
    std::shared_ptr<ui::ScrollView> scrollView;
};
