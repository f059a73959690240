#pragma once
// The themed action sheet: a card that rises from the bottom of the screen over a dimmed background, with an
// optional styled title, an optional styled description and a column of buttons, one per action. A tap runs the
// action's handler while the sheet still shows, then the card slides down and the sheet closes itself. Every
// showing gets a new sheet. Not a system alert: touches outside the card do nothing. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "Kestrova/UI/CustomActionSheetController/CustomActionSheetAction.h"
#include "Kestrova/UI/CustomActionSheetController/Theme.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Layout/StackView.h"
#include "Platform/UI/Navigation/ViewController.h"

class CustomActionSheetController final : public ui::ViewController {
public:
    // The sheet from its layout with the four values set, for presenting over the current screen; not presented.
    static std::shared_ptr<CustomActionSheetController> createCustomActionSheet(
        const std::optional<ui::AttributedString>& title, const std::optional<ui::AttributedString>& description,
        Theme theme, std::vector<std::shared_ptr<CustomActionSheetAction>> actions);
    // Puts the sheet's layout into the storyboard registry (done on first use by the factory).
    static void registerStoryboard();

    CustomActionSheetController() = default;

    // Outlets of the layout.
    std::shared_ptr<ui::View> containerView() const { return containerView_.lock(); }
    std::shared_ptr<ui::Label> headerLabel() const { return headerLabel_.lock(); }
    std::shared_ptr<ui::Label> descriptionLabel() const { return descriptionLabel_.lock(); }
    std::shared_ptr<ui::StackView> actionsStackView() const { return actionsStackView_.lock(); }
    // Ties the card's bottom to the screen's: 52 shows the card, minus its height hides it below the edge.
    std::shared_ptr<ui::LayoutConstraint> stackViewBottomConstraint() const {
        return stackViewBottomConstraint_.lock();
    }

    std::optional<ui::AttributedString> actionSheetTitle;
    std::optional<ui::AttributedString> actionSheetDescription;
    Theme theme = Theme::azure;
    // In display order.
    std::vector<std::shared_ptr<CustomActionSheetAction>> actions;

    static constexpr double bottomConstraintDefaultValue = 52;
    static constexpr double cornerRadius = 8;
    ui::Color themeColor() const;

    // Every action button's touch-up-inside; the sender's tag is its action's index.
    void actionButtonTapped(ui::Button& sender);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    std::string className() const override { return "CustomActionSheetController"; }

private:
    void setDefaultValues();
    void createButtonForActions();
    void clearStackView();
    void animateSuperview();
    void animateActionSheet(bool shouldShow);

    std::weak_ptr<ui::View> containerView_;
    std::weak_ptr<ui::Label> headerLabel_;
    std::weak_ptr<ui::Label> descriptionLabel_;
    std::weak_ptr<ui::StackView> actionsStackView_;
    std::weak_ptr<ui::LayoutConstraint> stackViewBottomConstraint_;
};
