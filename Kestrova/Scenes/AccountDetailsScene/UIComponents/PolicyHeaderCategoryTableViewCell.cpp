/*
 * Draws a row of category buttons and turns a tap into a category name for the delegate. setup
 * stores the model, delegate and selection, then rebuilds the buttons from the model's category
 * list. A button carries only its index in that list as its tag, so a press looks the name up in
 * the list again. The delegate is held weakly, the model strongly.
 */
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/PolicyHeaderCategoryTableViewCell.h"

#include <algorithm>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailDisplayModel.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Platform/Core/BindWeak.h"

namespace {
constexpr double buttonSize = 44;
constexpr double buttonSpacing = 14;
}  // namespace

PolicyHeaderCategoryTableViewCell::PolicyHeaderCategoryTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {
    selectionStyle = SelectionStyle::none;
    setBackgroundColor(ui::Color::whiteColor());
    categoryStackView = ui::StackView::create();
    categoryStackView->setAxis(ui::LayoutAxis::horizontal);
    categoryStackView->setSpacing(buttonSpacing);
    categoryStackView->setAlignment(ui::StackView::Alignment::center);
    categoryStackView->setAccessibilityIdentifier("AccountDetailsCategoryButtons");
    contentView()->addSubview(categoryStackView);
    bottomLine_ = ui::View::create();
    bottomLine_->setBackgroundColor(palette::grayBorderColor(0.15));
    contentView()->addSubview(bottomLine_);
}

// Asks the model on each call and returns an empty list when there is none, so callers need no
// null check. The model therefore has to be stored before anything here relies on the list.
std::vector<std::string> PolicyHeaderCategoryTableViewCell::categoryList() const {
    return displayModel ? displayModel->uniqueRelatedCategories() : std::vector<std::string>{};
}

void PolicyHeaderCategoryTableViewCell::setup(
    const std::shared_ptr<AccountDetailDisplayModel>& model,
    const std::shared_ptr<PolicyHeaderCategoryTableViewCellDelegate>& newDelegate, const std::string& category) {
    delegate = newDelegate;
    selectedCategory = category;
    displayModel = model;
    // Runs after displayModel is assigned, because categoryList reads it. With no categories the
    // selection stays empty and no buttons are made.
    if (selectedCategory.empty()) {
        auto list = categoryList();
        if (!list.empty()) selectedCategory = list.front();
    }
    setupCategoryStackView();
}

void PolicyHeaderCategoryTableViewCell::setupCategoryStackView() {
    clearStackView(*categoryStackView);
    auto list = categoryList();
    for (std::size_t index = 0; index < list.size(); ++index) {
        const auto& name = list[index];
        // Gives the same fallback to a direct call of this method that did not go through setup.
        if (index == 0 && selectedCategory.empty()) selectedCategory = name;
        auto button = ui::Button::create(ui::Button::Type::custom);
        // The model is not null here, as the list is empty without one. A category with no image
        // still gets its button, which keeps tags and list positions in step.
        if (auto image = displayModel->getCategoryImage(name))
            button->setImage(name == selectedCategory ? color(*image, palette::lightBlue()) : image);
        button->setTag(static_cast<int>(index));
        button->setAccessibilityIdentifier("AccountDetailsCategory_" + name);
        button->addAction(ui::ControlEvent::touchUpInside,
                          platform::bindWeak(this, &PolicyHeaderCategoryTableViewCell::categoryButtonPressed));
        // Just below required: a row of many categories narrower than their full size, or a stack not yet laid
        // out, shrinks the buttons instead of breaking the stack's own constraints.
        for (const auto& size : {button->widthAnchor().constraintEqualToConstant(buttonSize),
                                 button->heightAnchor().constraintEqualToConstant(buttonSize)}) {
            size->setPriority(999);
            size->setActive(true);
        }
        categoryStackView->addArrangedSubview(button);
    }
    setNeedsLayout();
}

void PolicyHeaderCategoryTableViewCell::clearStackView(ui::StackView& stackView) {
    // Loops over a copy of its own, so that taking views out of the stack cannot disturb the
    // iteration.
    auto arranged = stackView.arrangedSubviews();
    for (const auto& view : arranged) view->removeFromSuperview();
}

void PolicyHeaderCategoryTableViewCell::categoryButtonPressed(ui::Control& sender) {
    auto list = categoryList();
    const int tag = sender.tag();
    // The list is read anew and may be shorter than when the buttons were built, so the tag is
    // checked before it is used as an index.
    if (tag < 0 || tag >= static_cast<int>(list.size())) return;
    selectedCategory = list[static_cast<std::size_t>(tag)];
    if (auto target = delegate.lock()) target->didSelectCategory(selectedCategory);
}

void PolicyHeaderCategoryTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const auto count = static_cast<double>(categoryStackView->arrangedSubviews().size());
    // Five buttons need 5 * 44 + 4 * 14 = 276, which fits the 280 left in a 320-wide cell. Six
    // need 334, so the stack is held to 280 and the buttons shrink. The zero case avoids a
    // negative width from count - 1.
    const double width = count > 0 ? count * buttonSize + (count - 1) * buttonSpacing : 0;
    categoryStackView->setFrame(
        {20, (bounds.height() - buttonSize) / 2, std::min(width, bounds.width() - 40), buttonSize});
    bottomLine_->setFrame({0, bounds.height() - 1, bounds.width(), 1});
}
