/*
 * Lists the items of one category as bullets and lets the user collapse or expand a long list.
 * setup resolves the category and rebuilds the labels; the collapsed or expanded state is read
 * from and written to the display model, keyed by category. A press changes that state and the
 * button, then tells the delegate, while the labels stay as they are until setup runs again. The
 * row's height follows from the number of labels present and from whether the button is hidden, so
 * setup has to come before measuring.
 */
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/PrivacyCategoryContentTableViewCell.h"

#include <algorithm>

#include "Kestrova/Scenes/AccountDetailsScene/AccountDetailDisplayModel.h"
#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/UI/Views/Label.h"

namespace {
constexpr double categoryInset = 20;
constexpr double itemHeight = 26;
constexpr double buttonHeight = 40;
constexpr double shadeHeight = 56;
}  // namespace

// The two button titles are read once and kept constant because they double as the state values in
// the model's dictionary: viewMore stored for a category means collapsed, seeLess means expanded.
// Comparisons elsewhere in the cell depend on these exact strings.
PrivacyCategoryContentTableViewCell::PrivacyCategoryContentTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)),
      viewMore(localizedString("QK_VIEW_MORE")),
      seeLess(localizedString("QK_SEE_LESS")) {
    selectionStyle = SelectionStyle::none;
    categoryListImteStackView = ui::StackView::create();
    categoryListImteStackView->setAxis(ui::LayoutAxis::vertical);
    categoryListImteStackView->setAlignment(ui::StackView::Alignment::leading);
    // One even line a bullet, whatever each label's own height.
    categoryListImteStackView->setDistribution(ui::StackView::Distribution::fillEqually);
    categoryListImteStackView->setAccessibilityIdentifier("AccountDetailsCategoryItems");
    shadeView = ui::View::create();
    // The shade lies over the lower part of the list, so it must not take touches meant for what
    // is below it.
    shadeView->setUserInteractionEnabled(false);
    shadeView->setAccessibilityIdentifier("AccountDetailsCategoryShade");
    morelessButton = ui::Button::create(ui::Button::Type::custom);
    morelessButton->setTitleColor(palette::ui3());
    morelessButton->titleLabel()->setFont(appFont(DefaultFont::medium, 14));
    morelessButton->setAccessibilityIdentifier("AccountDetailsViewMoreButton");
    // The order of adding matters: the shade comes after the list so that it is drawn on top of
    // it.
    contentView()->addSubview(categoryListImteStackView);
    contentView()->addSubview(shadeView);
    contentView()->addSubview(morelessButton);
}

void PrivacyCategoryContentTableViewCell::setup(const std::shared_ptr<AccountDetailDisplayModel>& model,
                                                const std::shared_ptr<PrivacyInfoTableViewCellDelegate>& newDelegate,
                                                const std::string& category, const std::optional<std::string>&) {
    // Bound here rather than in the constructor, which cannot hand out a weak reference to the cell.
    morelessButton->removeActions(ui::ControlEvent::touchUpInside);
    morelessButton->addAction(ui::ControlEvent::touchUpInside,
                              platform::bindWeak(this, &PrivacyCategoryContentTableViewCell::viewMoreButtonPressed));
    delegate = newDelegate;
    selectedCategory = category;
    displayModel = model;
    // Resolved before the labels are built, because the selected name is the key for both the
    // items and the saved state.
    if (selectedCategory.empty() && displayModel) {
        // The same first category the header highlights.
        auto list = displayModel->uniqueRelatedCategories();
        selectedCategory = list.empty() ? std::string() : list.front();
    }
    setupCategoryListItemStackView();
    setNeedsLayout();
}

// Puts the cell in its collapsed look and records that state in the model. The button offers the
// opposite action, so the title "view more" goes with a shortened list. The labels are not touched
// here.
void PrivacyCategoryContentTableViewCell::setButtonAsViewMore() {
    morelessButton->setTitle(viewMore);
    morelessButton->setImage(ui::Image::named("upArrow"));
    if (displayModel) displayModel->viewMoreLessCategoryDictionary[selectedCategory] = viewMore;
    shadeView->setHidden(false);
    morelessButton->setHidden(false);
}

void PrivacyCategoryContentTableViewCell::setButtonAsSeeLess() {
    morelessButton->setTitle(seeLess);
    morelessButton->setImage(ui::Image::named("downArrow"));
    if (displayModel) displayModel->viewMoreLessCategoryDictionary[selectedCategory] = seeLess;
    shadeView->setHidden(true);
    morelessButton->setHidden(false);
}

void PrivacyCategoryContentTableViewCell::setupCategoryListItemStackView() {
    clearStackView(*categoryListImteStackView);
    if (!displayModel) return;
    auto found = displayModel->categories.find(selectedCategory);
    if (found == displayModel->categories.end()) return;
    const auto& items = found->second;
    auto& states = displayModel->viewMoreLessCategoryDictionary;
    // Exactly four items fit without a toggle; a fifth brings it in.
    if (static_cast<int>(items.size()) > viewMoreCount) {
        auto state = states.find(selectedCategory);
        // A category with no saved state starts collapsed. The call also writes that state into
        // the dictionary, which the loop below depends on: without the entry it would add every
        // item on the first showing.
        if (state == states.end() || state->second == viewMore) setButtonAsViewMore();
        else if (state->second == seeLess) setButtonAsSeeLess();
    } else {
        morelessButton->setHidden(true);
        shadeView->setHidden(true);
    }
    for (std::size_t index = 0; index < items.size(); ++index) {
        auto state = states.find(selectedCategory);
        // Looked up after the state has been settled above. With six items, a collapsed list stops
        // at index 4 and keeps four labels; an expanded one gets all six.
        if (state != states.end() && state->second == viewMore && static_cast<int>(index) >= viewMoreCount) break;
        auto label = ui::Label::create();
        setStyleAndText(*label, Appearance::Style::corvaneBody, "\u2022 " + items[index], 0,
                        palette::grayBorderColor(1));
        label->sizeToFit();
        categoryListImteStackView->addArrangedSubview(label);
    }
}

void PrivacyCategoryContentTableViewCell::clearStackView(ui::StackView& stackView) {
    auto arranged = stackView.arrangedSubviews();
    for (const auto& view : arranged) view->removeFromSuperview();
}

void PrivacyCategoryContentTableViewCell::viewMoreButtonPressed() {
    if (!displayModel) return;
    auto& states = displayModel->viewMoreLessCategoryDictionary;
    auto state = states.find(selectedCategory);
    bool isViewMore = false;
    // The saved state tells what the press means: viewMore was on offer, so the list now counts as
    // expanded and false is reported. Otherwise it becomes collapsed and true is reported.
    if (state != states.end() && state->second == viewMore) {
        setButtonAsSeeLess();
        shadeView->setHidden(true);
    } else {
        setButtonAsViewMore();
        shadeView->setHidden(false);
        isViewMore = true;
    }
    // Comes last, so that a reload started by the delegate already finds the new state in the
    // model.
    if (auto target = delegate.lock()) target->didClickViewMoreSeeLessButton(isViewMore);
}

// Counts the labels in the stack, not the items of the category, so a collapsed list of six
// measures 4 * 26 = 104 and an expanded one 156.
double PrivacyCategoryContentTableViewCell::listHeight() const {
    return static_cast<double>(categoryListImteStackView->arrangedSubviews().size()) * itemHeight;
}

void PrivacyCategoryContentTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double width = std::max(0.0, bounds.width() - 2 * categoryInset);
    const double list = listHeight();
    categoryListImteStackView->setFrame({categoryInset, 16, width, list});
    // Covers the last 56 points of the list across the full cell width, without the inset. A
    // collapsed list of 104 ends at 120, so the shade starts at 64; the button below starts at
    // 124.
    shadeView->setFrame({0, 16 + list - shadeHeight, bounds.width(), shadeHeight});
    // The fade follows the shade's size: the old layer goes before the new one is sized to the bounds.
    setClearGradient(*shadeView);
    setTranslucentGradient(*shadeView);
    morelessButton->setFrame({categoryInset, 16 + list + 4, width, buttonHeight});
}

ui::Size PrivacyCategoryContentTableViewCell::sizeThatFits(ui::Size size) const {
    // A hidden button takes its gap of 4 with it. Three items without a toggle give 16 + 78 + 16 =
    // 110; a collapsed list with its toggle gives 16 + 104 + 44 + 16 = 180.
    const double button = morelessButton->isHidden() ? 0 : buttonHeight + 4;
    return {size.width, 16 + listHeight() + button + 16};
}
