/*
 * Checks the building blocks of the account page one at a time, without opening the page itself.
 * Most tests create a cell or controller, load it with fixture data and read its public subviews
 * directly; the category header alone is put in a window, because it is tapped. Small spies stand
 * in for the delegates and record each callback in order, so both the values and their sequence
 * can be compared. Several tests load the same cell twice, since what a cell keeps or replaces on
 * reuse is part of its expected behaviour.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountCategoryCell.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountDetailHeaderPageViewController.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/AccountPageCells.h"
#include "Kestrova/Scenes/AccountDetailsScene/UIComponents/RelatedAccountsCells.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/AccountFixtures.h"

namespace {
using ui::testing::UITestDriver;
using AccountPageViewsTest = scenetest::SceneTest;

// Keeps each reported index in call order, including those outside the range of pages, so one
// comparison at the end covers the whole sequence.
class PageSpy final : public AccountDetailHeaderPageDelegate {
public:
    void didSwipePage(int pageIndex) override { reports.push_back(pageIndex); }
    std::vector<int> reports;
};

TEST_F(AccountPageViewsTest, ThePagerReportsEveryNeighbourItIsAskedForEvenPastTheEnds) {
    auto pager = AccountDetailHeaderPageViewController::create();
    auto spy = std::make_shared<PageSpy>();
    // The delegate and the account are set before the view loads, and the two pages are examined
    // only after it has loaded.
    pager->accountPageDelegate = spy;
    pager->selectedAccount = accountfixtures::account({});
    pager->loadViewIfNeeded();
    ASSERT_EQ(pager->pages.size(), 2u);
    auto& first = *pager->pages[0];
    auto& second = *pager->pages[1];
    // Asking for a neighbour reports the wanted index before it is known to exist. Before page 0
    // gives -1 and after page 1 gives 2, both with a null result, while the two valid requests
    // give 1 and 0. A controller that is not one of the pages reports nothing, so five requests
    // leave four entries.
    EXPECT_EQ(pager->pageViewControllerViewControllerBefore(*pager, first), nullptr);
    EXPECT_EQ(pager->pageViewControllerViewControllerAfter(*pager, first), pager->pages[1]);
    EXPECT_EQ(pager->pageViewControllerViewControllerBefore(*pager, second), pager->pages[0]);
    EXPECT_EQ(pager->pageViewControllerViewControllerAfter(*pager, second), nullptr);
    auto stranger = ui::ViewController::create();
    EXPECT_EQ(pager->pageViewControllerViewControllerAfter(*pager, *stranger), nullptr);
    EXPECT_EQ(spy->reports, (std::vector<int>{-1, 1, 0, 2}));

    // A page outside the pager has no account to show.
    auto loose = AccountDetailPageContentViewController::getInstance(
        AccountDetailPageContentViewController::PageContent::accountInfoContent);
    loose->loadViewIfNeeded();
    EXPECT_EQ(UITestDriver::textOf(*loose->nameLabel), "");
    EXPECT_EQ(UITestDriver::textOf(*loose->emailLabel), "");
    EXPECT_TRUE(loose->accountNameContentView->isHidden());
}

TEST_F(AccountPageViewsTest, CategoryNamesMapOntoTheFixedListInItsOrder) {
    AccountCatgoryCellModel model;
    struct Case {
        std::vector<std::string> names;
        std::vector<int> indexes;
    };
    // The result follows the fixed list and not the input, so both orders of the first two names
    // give 0 and 2. Matching ignores case, one name may match several entries, as 7 and 8 show,
    // and an unknown name adds nothing. The failure message checks for an empty list first,
    // because front() may not be called on one.
    for (const auto& [names, indexes] : std::vector<Case>{
             {{"Financial data", "MEDICAL records"}, {0, 2}},
             {{"MEDICAL records", "Financial data"}, {0, 2}},
             {{"Personal contact details"}, {7, 8}},
             {{"Shoe size"}, {}},
             {{}, {}},
         })
        EXPECT_EQ(model.getCategoryIndexes(names), indexes) << (names.empty() ? "" : names.front());
}

TEST_F(AccountPageViewsTest, TheCategoryHeaderHighlightsOneIconAndMovesTheHighlightOnSelection) {
    struct Spy final : AccountCategoryCellDelegate {
        void userCategorySelected(const std::string& category) override { chosen.push_back(category); }
        std::vector<std::string> chosen;
    };
    auto spy = std::make_shared<Spy>();
    auto header = AccountCategoryCell::fromNib();
    header->setFrame({0, 0, 320, 60});
    // Medical is passed first on purpose. Financial comes earlier in the fixed order, so it is the
    // one highlighted, and the delegate hears of this initial choice without a tap. The breached
    // flag shows in the suffix of the icon names.
    header->loadContents({"Medical records", "Financial data"}, true, std::nullopt, nullptr, spy);
    auto window = UITestDriver::show(ui::ViewController::create());
    window.window()->rootViewController()->view()->addSubview(header);
    window.settle();
    EXPECT_NE(window.find("Financial_Highlighted_Breached"), nullptr);
    EXPECT_NE(window.find("Medical_Breached"), nullptr);
    EXPECT_EQ(spy->chosen, (std::vector<std::string>{"Financial"}));
    // Item 1 is Medical by the fixed order, although it was passed as item 0. The old highlight
    // must go as the new one appears, so both icons are checked.
    ASSERT_TRUE(window.tapItem(header->categoryCollectionView, ui::IndexPath::forItem(1, 0)));
    window.settle();
    EXPECT_NE(window.find("Medical_Highlighted_Breached"), nullptr);
    EXPECT_NE(window.find("Financial_Breached"), nullptr);
    EXPECT_EQ(spy->chosen.back(), "Medical");
}

TEST_F(AccountPageViewsTest, TheRelatedAccountsRowFillsThreeSlotsAndCountsTheRestInTheFourth) {
    struct Case {
        int accounts;
        std::vector<std::string> labels;
        std::string viewAllTitle;
    };
    const auto viewAll = localizedString("QK_AccountDetails_RelatedAccounts_ViewAll");
    // There are always four slots, and an unused one has an empty label. Once the fourth slot is
    // the "view all" entry, only three accounts are named and the orb shows the remainder: 4 - 3
    // gives "+1" and 5 - 3 gives "+2". With four accounts the last is therefore counted, not
    // named.
    for (const auto& [count, labels, title] : std::vector<Case>{
             {0, {"", "", "", ""}, ""},
             {2, {"Shop 0", "Shop 1", "", ""}, ""},
             {4, {"Shop 0", "Shop 1", "Shop 2", viewAll}, "+1"},
             {5, {"Shop 0", "Shop 1", "Shop 2", viewAll}, "+2"},
         }) {
        std::vector<std::shared_ptr<AccountModel>> accounts;
        for (int index = 0; index < count; ++index) {
            accountfixtures::Spec spec;
            spec.name = "Shop " + std::to_string(index);
            accounts.push_back(accountfixtures::account(spec));
        }
        auto cell = RelatedAccountsTableViewCell::fromNib();
        cell->loadContents(accounts);
        std::vector<std::string> shown;
        // Each slot is a stack with the orb button at index 0 and its label at index 1. Changing
        // that order would break both this loop and the title check below.
        for (const auto& slot : cell->relatedAccountsStackView->arrangedSubviews()) {
            auto stack = std::dynamic_pointer_cast<ui::StackView>(slot);
            shown.push_back(UITestDriver::textOf(*stack->arrangedSubviews()[1]));
        }
        EXPECT_EQ(shown, labels) << count;
        auto orb = std::dynamic_pointer_cast<ui::Button>(
            std::dynamic_pointer_cast<ui::StackView>(cell->relatedAccountsStackView->arrangedSubviews()[3])
                ->arrangedSubviews()[0]);
        EXPECT_EQ(orb->title().value_or(""), title) << count;
    }
}

TEST_F(AccountPageViewsTest, ARelatedAccountDetailRowKeepsTheLineAndBadgeItShowedWhenTheNextAccountLacksThem) {
    // This account fills everything the row can show: a name, a mailbox, a classification and a
    // breach. The name starts with a small letter, yet the badge is still expected to be the N
    // one.
    accountfixtures::Spec spec;
    spec.name = "northwind Shop";
    spec.email = "ann@gmail.com";
    spec.classification = 3;
    spec.domains =
        nlohmann::json::array({{{"northwind.example", accountfixtures::domainEntry("https://northwind.example/privacy",
                                                                                   {{"Financial", "payment card"}})}}});
    auto full = accountfixtures::account(spec);
    accountfixtures::fileBreach(*full);
    // The reuse mode is chosen when the cell is created and makes later loads leave some earlier
    // details standing. The second load below depends on it.
    auto cell = RelatedAccountsDetailsTableViewCell::fromNib(RELATED_ACCOUNTS_DETAILS_TABLEVIEW_CELL_ID,
                                                             AccountRowCell::Reuse::keepsEarlierDetails);
    cell->loadContents(*full);
    EXPECT_EQ(UITestDriver::textOf(*cell->userAccountLabel), "northwind Shop");
    EXPECT_EQ(cell->userAccountLabel->accessibilityIdentifier(), "userAccountLabelnorthwind Shop");
    const auto line = UITestDriver::textOf(*cell->userAccountsClassificationLabel);
    EXPECT_NE(line.find(" \u2022 ann@gmail.com"), std::string::npos) << line;
    EXPECT_EQ(cell->favIconBackgroundImageView->accessibilityIdentifier(), "orbViewBreach");
    // The line and the image are saved now so that they can be compared after the reuse. The badge
    // must be there first, or two missing images would count as equal.
    const auto badge = cell->favIconImageView->image();
    ASSERT_TRUE(badge) << "the N badge";

    // Reused for an account with neither a name nor a mailbox: the line and the badge stay.
    accountfixtures::Spec bare;
    bare.name = std::nullopt;
    auto nameless = accountfixtures::account(bare);
    // The mailbox is removed from the finished model, so the second load has neither a name nor an
    // address to build the line from.
    nameless->emailAccount.reset();
    cell->loadContents(*nameless);
    EXPECT_EQ(UITestDriver::textOf(*cell->userAccountLabel), "");
    EXPECT_EQ(cell->userAccountLabel->accessibilityIdentifier(), "userAccountLabel");
    EXPECT_EQ(UITestDriver::textOf(*cell->userAccountsClassificationLabel), line);
    EXPECT_EQ(cell->favIconImageView->image(), badge);
    // The reuse mode does not cover everything: the name, its identifier and the orb behind the
    // badge follow the new account, and only the line and the badge stay.
    EXPECT_EQ(cell->favIconBackgroundImageView->accessibilityIdentifier(), "orbAccountOnWhiteBg");

    // The same cell now becomes the row that leads to the remaining accounts. The details kept
    // until now have to be hidden, or they would show beside the count.
    cell->loadContentsForViewAccounts(7);
    EXPECT_EQ(UITestDriver::textOf(*cell->additionalAccountsLabel), "+7");
    EXPECT_EQ(UITestDriver::textOf(*cell->userAccountLabel),
              localizedString("QK_RelatedAccounts_Details_ViewAccounts_Text"));
    EXPECT_TRUE(cell->userAccountsClassificationLabel->isHidden());
    EXPECT_TRUE(cell->favIconImageView->isHidden());
    EXPECT_EQ(cell->favIconBackgroundImageView->accessibilityIdentifier(), "orbViewAll");
    EXPECT_EQ(cell->userAccountLabelVerticalConstraint->priority(), 750);
}

TEST_F(AccountPageViewsTest, TheSummaryHeaderAndThePrivacyLinkHeaderFollowTheirAccount) {
    accountfixtures::Spec spec;
    spec.classification = 5;
    auto account = accountfixtures::account(spec);
    auto cell = AccountDetailsHeaderTableViewCell::fromNib();
    cell->setupCell(account, nullptr, true);
    EXPECT_FALSE(cell->breachButton->isHidden());
    EXPECT_EQ(cell->backGroundImage->accessibilityIdentifier(), "BreachHeaderRedBackground");
    EXPECT_EQ(UITestDriver::textOf(*cell->headerTitleLabel), "Northwind Shop");
    EXPECT_EQ(UITestDriver::textOf(*cell->subHeadingTitleLabel).find("\nANN@GMAIL.COM") != std::string::npos, true);
    // The last argument alone controls the button, so it is hidden even with no account. The texts
    // are only written when there is an account, which leaves the earlier name in place.
    cell->setupCell(nullptr, nullptr, false);
    EXPECT_TRUE(cell->breachButton->isHidden());
    EXPECT_EQ(UITestDriver::textOf(*cell->headerTitleLabel), "Northwind Shop") << "no account leaves the texts";

    auto header = AccountActionsHeaderCell::fromNib();
    // An empty name closes up the space meant for the link: the title constant drops to 10 and the
    // gap to 0. A name brings the title constant to 60.
    header->loadContents("");
    EXPECT_TRUE(header->privacyPolicyLink->isHidden());
    EXPECT_EQ(header->titleConstraint->constant(), 10);
    EXPECT_EQ(header->privacyPolicyLinkVerticalSpaceConstraint->constant(), 0);
    // The percent sign checks that the name goes into the localized text as a value. If it were
    // read as part of the format, "100% Shop" would not come out whole.
    header->loadContents("100% Shop");
    EXPECT_EQ(header->titleConstraint->constant(), 60);
    EXPECT_TRUE(header->privacyPolicyLink->isHidden()) << "the link stays as the empty name left it";
    EXPECT_EQ(UITestDriver::textOf(*header->privacyPolicyLink),
              localizedString("QK_PrivacyPolicy_link", "", std::string("100% Shop")));
    EXPECT_NE(UITestDriver::textOf(*header->privacyPolicyLink).find("100% Shop"), std::string::npos);
}

}  // namespace
