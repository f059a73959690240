/*
 * Builds a table row in code and fills it in one of two modes: a single account, or a closing row
 * that counts further accounts. Both modes share the same views and constraints, so each loader
 * sets the visibility and the name's position again, whatever the reused row showed before. The
 * vertical position is switched by moving one constraint's priority above or below that of a fixed
 * rival. Rows have to come from fromNib(), which creates the views the loaders use.
 */
#include "Kestrova/UI/GlobalViews/AccountRowCell.h"

#include <initializer_list>

#include "Kestrova/Core/AccountManager.h"
#include "Kestrova/UI/Extensions/ColorExtensions.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Kestrova/UI/Extensions/GeneratedImages.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/Core/Models/AccountDiscoveryModels.h"
#include "Kestrova/Core/Models/AccountModelExtensions.h"
#include "Platform/Text/Text.h"

namespace {
// Points. The name therefore starts 20 + 40 + 14 = 74 points from the row's leading edge, the 14
// being the gap set in fromNib().
constexpr double sideInset = 20;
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
    // Position and size come from the constraints in fromNib(); left on, the autoresizing mask
    // would add constraints of its own that conflict with them.
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}
}  // namespace

// Leaves every view pointer null. Both loaders dereference them, so a row made directly with this
// constructor can't be loaded until its views are set.
AccountRowCell::AccountRowCell(std::string reuseIdentifier, Reuse reuse)
    : ui::TableViewCell(std::move(reuseIdentifier)), reuse_(reuse) {}

std::shared_ptr<AccountRowCell> AccountRowCell::fromNib(const std::string& reuseIdentifier, Reuse reuse) {
    auto cell = std::make_shared<AccountRowCell>(reuseIdentifier, reuse);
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
    // The orb goes in first so that the badge and the count, both centred on it, are drawn over
    // it.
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
    // Badge and count share the orb's centre, which works because each loader shows one and hides
    // the other. The trailing limits are inequalities, so short texts keep their own width and
    // long ones stop 20 points before the edge.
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

void AccountRowCell::loadContents(const AccountModel& account, bool /*hasBreach*/) { loadContents(account); }

void AccountRowCell::loadContents(const AccountModel& account) {
    // Decides only what happens to details this account lacks; details it has are overwritten in
    // either mode.
    const bool clears = reuse_ == Reuse::clearsMissingDetails;
    // Undoes what loadContentsForViewAccounts() set, since the table may hand back a row last used
    // for the count.
    additionalAccountsLabel->setHidden(true);
    userAccountsClassificationLabel->setHidden(false);
    favIconImageView->setHidden(false);
    // Below the 500 of the rival constraint, so the name moves up and makes room for the category
    // line.
    userAccountLabelVerticalConstraint->setPriority(250);
    showOrb(*favIconBackgroundImageView,
            account.hasBreach(AccountManager::sharedInstance()) ? "orbViewBreach" : "orbAccountOnWhiteBg");
    userAccountLabel->setText(account.friendlyName.value_or(""));
    userAccountLabel->setAccessibilityIdentifier("userAccountLabel" + account.friendlyName.value_or(""));
    // The line needs both a category and a mailbox. If either is missing, the whole line is
    // cleared or, in the keeping mode, still shows the previous account's text.
    if (const auto category = accountType(account); category && account.emailAccount)
        userAccountsClassificationLabel->setText(::title(*category) + " \u2022 " + *account.emailAccount);
    else if (clears) userAccountsClassificationLabel->setText("");
    // An account named "acme" gets the badge letter "A". A missing name and an empty one both give
    // an empty letter, so they are treated alike below.
    const auto letter = account.friendlyName ? platform::text::prefix(capitalizingFirstLetter(*account.friendlyName), 1)
                                             : std::string();
    if (!letter.empty()) placeHolderImage(letter, *favIconImageView);
    else if (clears) favIconImageView->setImage(nullptr);
}

// Ignores the reuse mode: the category line and the badge are hidden but keep their contents, so a
// row that keeps earlier details can show them again when it next holds an account. The count is
// not checked, so 0 would read "+0".
void AccountRowCell::loadContentsForViewAccounts(int addtionalAccounts) {
    additionalAccountsLabel->setHidden(false);
    userAccountsClassificationLabel->setHidden(true);
    // Above the rival's 500, so the name is centred now that no category line shows beneath it.
    userAccountLabelVerticalConstraint->setPriority(750);
    favIconImageView->setHidden(true);
    showOrb(*favIconBackgroundImageView, "orbViewAll");
    additionalAccountsLabel->setText("+" + std::to_string(addtionalAccounts));
    userAccountLabel->setText(localizedString("QK_RelatedAccounts_Details_ViewAccounts_Text", "View Accounts"));
}
