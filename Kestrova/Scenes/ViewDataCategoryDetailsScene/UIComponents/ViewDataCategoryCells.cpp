/*
 * Lays out the description row and the section header by hand, from measured text. The row
 * measures its label at the same inset width in sizeThatFits and in layoutSubviews, so the height
 * it asks for is the height its text fills. The labels are created by the static functions, not by
 * the constructors; an object made without them has a null label and must not be filled or
 * measured.
 */
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/UIComponents/ViewDataCategoryCells.h"

#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/UI/App/Application.h"

namespace {
constexpr double categoryCellInset = 20;
constexpr double headerRowPadding = 16;
// Equals the header height the page's table delegate returns; change both together.
constexpr double sectionHeaderHeight = 70;
}  // namespace

AccountHeaderCell::AccountHeaderCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {}

std::shared_ptr<AccountHeaderCell> AccountHeaderCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<AccountHeaderCell>(reuseIdentifier);
    // A tap on this row leads nowhere, so it shows no highlight.
    cell->selectionStyle = SelectionStyle::none;
    cell->accountDescriptionLabel = ui::Label::create();
    cell->accountDescriptionLabel->setNumberOfLines(0);
    cell->accountDescriptionLabel->setAccessibilityIdentifier("ViewDataCategoryDescription");
    cell->contentView()->addSubview(cell->accountDescriptionLabel);
    return cell;
}

// "Account" gives the key "QK_Your_Account_Information"; with no category the key is
// "QK_Your__Information". The page does not go through here: it puts a styled text straight into
// the label.
void AccountHeaderCell::loadContents(const std::optional<std::string>& selectedCategory) {
    accountDescriptionLabel->setText(
        localizedString("QK_Your_" + selectedCategory.value_or("") + "_Information", "Selected Account Information"));
}

// At a width of 390 the label is measured at 350; a text 40 high then makes a row of 72.
ui::Size AccountHeaderCell::sizeThatFits(ui::Size size) const {
    double labelHeight = accountDescriptionLabel->sizeThatFits({size.width - 2 * categoryCellInset, 0}).height;
    return {size.width, labelHeight + 2 * headerRowPadding};
}

void AccountHeaderCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double width = bounds.width() - 2 * categoryCellInset;
    accountDescriptionLabel->setFrame(
        {categoryCellInset, headerRowPadding, width, accountDescriptionLabel->sizeThatFits({width, 0}).height});
}

std::shared_ptr<SectionTitleHeaderView> SectionTitleHeaderView::instanceFromNib() {
    // The header is not in a table yet, so the screen's width serves as its first width;
    // layoutSubviews follows later changes.
    double width = ui::Application::shared().deviceProfile().screenSize.width;
    auto header = std::make_shared<SectionTitleHeaderView>();
    header->setFrame({0, 0, width, sectionHeaderHeight});
    header->setBackgroundColor(palette::bg1());
    header->sectionHeaderTitleLabel = ui::Label::create();
    header->sectionHeaderTitleLabel->setFont(appFont(DefaultFont::bold, 12));
    header->sectionHeaderTitleLabel->setTextColor(palette::t2());
    header->sectionHeaderTitleLabel->setAccessibilityIdentifier("ViewDataCategorySectionTitle");
    header->addSubview(header->sectionHeaderTitleLabel);
    return header;
}

void SectionTitleHeaderView::loadContents(const std::string& title) { sectionHeaderTitleLabel->setText(title); }

void SectionTitleHeaderView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The title sits low in the band, close to the rows it heads.
    const auto size = bounds().size;
    // Measured first because the label is placed from the bottom up: a title 15 high in a band of
    // 70 starts at 70 - 15 - 12 = 43.
    const double height = sectionHeaderTitleLabel->sizeThatFits({size.width - 2 * categoryCellInset, 0}).height;
    sectionHeaderTitleLabel->setFrame(
        {categoryCellInset, size.height - height - 12, size.width - 2 * categoryCellInset, height});
}
