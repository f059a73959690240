#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/UIComponents/ViewDataCategoryCells.h"

#include "Kestrova/Shared/AccountManager.h"
#include "Kestrova/Shared/Extensions/ColorExtensions.h"
#include "Kestrova/Shared/Extensions/FontExtensions.h"
#include "Kestrova/Shared/Extensions/GeneratedImages.h"
#include "Kestrova/Shared/Extensions/PlainStringExtensions.h"
#include "Kestrova/Shared/Models/AccountDiscoveryModels.h"
#include "Kestrova/Shared/Models/AccountModelExtensions.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/Application.h"

namespace {
constexpr double sideInset = 20;
constexpr double headerRowPadding = 16;
constexpr double sectionHeaderHeight = 70;
constexpr double orbSide = 40;
constexpr double badgeSide = 18;

// The named asset on an image view, findable there by its name.
void showOrb(ui::ImageView& imageView, const std::string& name) {
    imageView.setImage(ui::Image::named(name));
    imageView.setAccessibilityIdentifier(name);
}

std::shared_ptr<ui::Label> makeLabel(const ui::Font& font, const ui::Color& color) {
    auto label = ui::Label::create();
    label->setFont(font);
    label->setTextColor(color);
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}
}  // namespace

AccountHeaderCell::AccountHeaderCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {}

std::shared_ptr<AccountHeaderCell> AccountHeaderCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<AccountHeaderCell>(reuseIdentifier);
    cell->selectionStyle = SelectionStyle::none;
    cell->accountDescriptionLabel = ui::Label::create();
    cell->accountDescriptionLabel->setNumberOfLines(0);
    cell->accountDescriptionLabel->setAccessibilityIdentifier("ViewDataCategoryDescription");
    cell->contentView()->addSubview(cell->accountDescriptionLabel);
    return cell;
}

void AccountHeaderCell::loadContents(const std::optional<std::string>& selectedCategory) {
    accountDescriptionLabel->setText(localizedString("QK_Your_" + selectedCategory.value_or("") + "_Information",
                                                     "Selected Account Information"));
}

ui::Size AccountHeaderCell::sizeThatFits(ui::Size size) const {
    double labelHeight = accountDescriptionLabel->sizeThatFits({size.width - 2 * sideInset, 0}).height;
    return {size.width, labelHeight + 2 * headerRowPadding};
}

void AccountHeaderCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double width = bounds.width() - 2 * sideInset;
    accountDescriptionLabel->setFrame(
        {sideInset, headerRowPadding, width, accountDescriptionLabel->sizeThatFits({width, 0}).height});
}

std::shared_ptr<SectionTitleHeaderView> SectionTitleHeaderView::instanceFromNib() {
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
    const double height = sectionHeaderTitleLabel->sizeThatFits({size.width - 2 * sideInset, 0}).height;
    sectionHeaderTitleLabel->setFrame({sideInset, size.height - height - 12, size.width - 2 * sideInset, height});
}

ViewCategoryDataCell::ViewCategoryDataCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {}

std::shared_ptr<ViewCategoryDataCell> ViewCategoryDataCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ViewCategoryDataCell>(reuseIdentifier);
    const auto& content = cell->contentView();
    cell->favIconBackgroundImageView = ui::ImageView::create();
    cell->favIconBackgroundImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    // Badge-sized from the start, so the badge is round even before the row's first layout.
    cell->favIconImageView = ui::ImageView::create();
    cell->favIconImageView->setFrame({0, 0, badgeSide, badgeSide});
    cell->favIconImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    cell->favIconImageView->setAccessibilityIdentifier("ViewCategoryDataBadge");
    cell->additionalAccountsLabel = makeLabel(appFont(DefaultFont::bold, 14), ui::Color::whiteColor());
    cell->additionalAccountsLabel->setTextAlignment(ui::TextAlignment::center);
    cell->userAccountLabel = makeLabel(appFont(DefaultFont::medium, 16), palette::t1());
    cell->userAccountsClassificationLabel = makeLabel(appFont(DefaultFont::regular, 13), palette::t2());
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>>{
             cell->favIconBackgroundImageView, cell->favIconImageView, cell->additionalAccountsLabel,
             cell->userAccountLabel, cell->userAccountsClassificationLabel})
        content->addSubview(view);

    const auto& orb = cell->favIconBackgroundImageView;
    const auto& name = cell->userAccountLabel;
    const auto& line = cell->userAccountsClassificationLabel;
    cell->userAccountLabelVerticalConstraint = name->centerYAnchor().constraintEqualTo(content->centerYAnchor());
    // Above the category line unless the vertical constraint outranks it.
    auto nameOverLine = name->bottomAnchor().constraintEqualTo(content->centerYAnchor(), 1);
    nameOverLine->setPriority(500);
    ui::LayoutConstraint::activate({
        orb->leadingAnchor().constraintEqualTo(content->leadingAnchor(), sideInset),
        orb->centerYAnchor().constraintEqualTo(content->centerYAnchor()),
        orb->widthAnchor().constraintEqualToConstant(orbSide),
        orb->heightAnchor().constraintEqualToConstant(orbSide),
        cell->favIconImageView->centerXAnchor().constraintEqualTo(orb->centerXAnchor()),
        cell->favIconImageView->centerYAnchor().constraintEqualTo(orb->centerYAnchor()),
        cell->favIconImageView->widthAnchor().constraintEqualToConstant(badgeSide),
        cell->favIconImageView->heightAnchor().constraintEqualToConstant(badgeSide),
        cell->additionalAccountsLabel->centerXAnchor().constraintEqualTo(orb->centerXAnchor()),
        cell->additionalAccountsLabel->centerYAnchor().constraintEqualTo(orb->centerYAnchor()),
        name->leadingAnchor().constraintEqualTo(orb->trailingAnchor(), 14),
        name->trailingAnchor().constraintLessThanOrEqualTo(content->trailingAnchor(), -sideInset),
        cell->userAccountLabelVerticalConstraint,
        nameOverLine,
        line->leadingAnchor().constraintEqualTo(name->leadingAnchor()),
        line->trailingAnchor().constraintLessThanOrEqualTo(content->trailingAnchor(), -sideInset),
        line->topAnchor().constraintEqualTo(name->bottomAnchor(), 2),
    });
    return cell;
}

void ViewCategoryDataCell::loadContents(const AccountModel& account, bool /*hasBreach*/) {
    additionalAccountsLabel->setHidden(true);
    userAccountsClassificationLabel->setHidden(false);
    favIconImageView->setHidden(false);
    userAccountLabelVerticalConstraint->setPriority(250);
    showOrb(*favIconBackgroundImageView,
            account.hasBreach(AccountManager::sharedInstance()) ? "orbViewBreach" : "orbAccountOnWhiteBg");
    userAccountLabel->setText(account.friendlyName.value_or(""));
    const auto category = accountType(account);
    userAccountsClassificationLabel->setText(category && account.emailAccount
                                                 ? ::title(*category) + " \u2022 " + *account.emailAccount
                                                 : std::string());
    const auto letter = account.friendlyName ? platform::text::prefix(capitalizingFirstLetter(*account.friendlyName), 1)
                                             : std::string();
    if (letter.empty()) {
        favIconImageView->setImage(nullptr);
    } else {
        placeHolderImage(letter, *favIconImageView);
    }
}

void ViewCategoryDataCell::loadContentsForViewAccounts(int addtionalAccounts) {
    additionalAccountsLabel->setHidden(false);
    userAccountsClassificationLabel->setHidden(true);
    userAccountLabelVerticalConstraint->setPriority(750);
    favIconImageView->setHidden(true);
    showOrb(*favIconBackgroundImageView, "orbViewAll");
    additionalAccountsLabel->setText("+" + std::to_string(addtionalAccounts));
    userAccountLabel->setText(localizedString("QK_RelatedAccounts_Details_ViewAccounts_Text", "View Accounts"));
}
