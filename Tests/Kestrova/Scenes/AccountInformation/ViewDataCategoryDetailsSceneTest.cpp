/*
 * Shows the page that describes one category of personal data with the accounts collecting it, and
 * checks its sections, texts, layout and scrolling. Accounts come from small builders and go with
 * a category into open(), which sets them on the page and pushes it; the helpers then read headers
 * and rows from the table on screen. Breached accounts get a section ahead of the others, so the
 * index paths used in a test depend on the accounts it gave. The drag test also uses a scroll
 * helper shared by the whole process, where a registered page changes who takes a drag. The scroll
 * rule and the row cell are tested without the page as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/UIComponents/ViewDataCategoryCells.h"
#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryDetailsViewController.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Extensions/PlainStringExtensions.h"
#include "Kestrova/UI/Viz/CorvanePersonalDataCategory.h"
#include "Platform/Text/Text.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Tests/Kestrova/Scenes/SceneTestSupport.h"
#include "Tests/Support/AccountFixtures.h"

namespace {
using ui::testing::UITestDriver;

// An account found at `email` for the brand `name` on its own domain, of the given classification.
std::shared_ptr<AccountModel> brand(const std::string& name, const std::string& email = "ann@gmail.com",
                                    std::int64_t classification = 3) {
    accountfixtures::Spec spec;
    spec.name = name;
    spec.email = email;
    spec.classification = classification;
    // The domain follows from the name: "Northwind Shop" becomes "northwind shop.example" and,
    // with the spaces erased, "northwindshop.example". Brands with different names thus get
    // different domains, provided they differ in more than case and spaces.
    std::string domain = platform::text::lowercased(name) + ".example";
    std::erase(domain, ' ');
    // The braces nest as list, record and entry: the outer pair is the list given to array(), and
    // the inner list of one name and value becomes an object. The account gets one record with one
    // domain.
    spec.domains = nlohmann::json::array(
        {{{domain, accountfixtures::domainEntry("https://" + domain + "/privacy", {{"Financial", "payment card"}})}}});
    return accountfixtures::account(spec);
}

// Brand A to Brand L, none breached: more rows than the screen shows.
std::vector<std::shared_ptr<AccountModel>> twelveBrands() {
    std::vector<std::shared_ptr<AccountModel>> accounts;
    // The letter is made a string first, because adding a char to a literal would move the pointer
    // instead of appending. The numbers 0 to 11 give 'A' to 'L'.
    for (int number = 0; number < 12; ++number)
        accounts.push_back(brand("Brand " + std::string(1, static_cast<char>('A' + number))));
    return accounts;
}

class ViewDataCategoryDetailsSceneTest : public scenetest::SceneTest {
protected:
    void TearDown() override {
        // The helper outlives the test, so the page registered by the drag test is taken out here;
        // otherwise later pages would scroll under its rules.
        ViewDataCategoryScrollHelper::shared().viewDataCategoryDetailsViewController.reset();
        driver_.reset();
        SceneTest::TearDown();
    }
    // Opens the page as an opener would: from its storyboard, the inputs set before it loads, pushed.
    void open(const std::optional<std::string>& category,
              const std::optional<std::vector<std::shared_ptr<AccountModel>>>& accounts) {
        page_ = ViewDataCategoryDetailsViewController::getInstance();
        page_->selectedCategory = category;
        page_->relatedAccountsToDisplay = accounts;
        // Set to true for every page, even where no account is breached. The section counts
        // expected by the tests therefore follow from the accounts and not from this flag.
        page_->hasBreach = true;
        root_ = ui::ViewController::create();
        // The root is kept in a field so that a test can tell that the back button returned to
        // this very controller.
        stack_ = ui::NavigationController::create(root_);
        driver_ = std::make_unique<UITestDriver>(UITestDriver::show(stack_));
        stack_->pushViewController(page_, true);
        // The push is animated, so the driver settles before a test reads the table.
        driver_->settle();
    }
    // Looked up anew at each call, because a test may open several pages and a kept pointer would
    // refer to an earlier table.
    std::shared_ptr<ui::TableView> table() const {
        return std::dynamic_pointer_cast<ui::TableView>(driver_->find("ViewDataCategoryTable"));
    }
    std::shared_ptr<ui::ScrollView> outer() const {
        return std::dynamic_pointer_cast<ui::ScrollView>(driver_->find("ViewDataCategoryOuterScrollView"));
    }
    std::string sectionTitle(int section) const {
        auto header = table()->headerViewForSection(section);
        auto title = header ? std::dynamic_pointer_cast<SectionTitleHeaderView>(header) : nullptr;
        return title ? UITestDriver::textOf(*title->sectionHeaderTitleLabel) : "<none>";
    }
    std::string rowName(const ui::IndexPath& path) const {
        // Uses the same marker as sectionTitle() when the row has no cell or the cell is of
        // another class.
        auto cell = std::dynamic_pointer_cast<ViewCategoryDataCell>(table()->cellForRowAt(path));
        return cell ? UITestDriver::textOf(*cell->userAccountLabel) : "<none>";
    }
    // Taps the row and answers whether the account page it opened shows `name`; back on this page afterwards.
    bool opensAccountPageOf(const ui::IndexPath& path, const std::string& name) {
        // A non-fatal check is used because fatal assertions cannot stand in a function that
        // returns a value.
        EXPECT_TRUE(driver_->tapRow(table(), path));
        driver_->settle();
        auto shown = stack_->topViewController();
        // If the page itself is still on top, the tap opened nothing and there is nothing to pop.
        if (shown == page_ || shown->className() != "AccountDetailsViewController") return false;
        auto texts = driver_->visibleTexts();
        // The name must equal one whole visible text; a longer text that contains it does not
        // count. The texts are collected before the pop, while the account page is still on
        // screen.
        bool showsName = std::find(texts.begin(), texts.end(), name) != texts.end();
        stack_->popViewController(false);
        driver_->settle();
        return showsName;
    }

    std::shared_ptr<ViewDataCategoryDetailsViewController> page_;
    std::shared_ptr<ui::ViewController> root_;
    std::shared_ptr<ui::NavigationController> stack_;
    std::unique_ptr<UITestDriver> driver_;
};

TEST_F(ViewDataCategoryDetailsSceneTest, BreachedAccountsComeFirstUnderTheirOwnHeaderAndOpenTheirPages) {
    auto breached = brand("Northwind Shop");
    auto other = brand("Contoso Bank", "ann@outlook.com");
    accountfixtures::fileBreach(*breached);
    // The breached account is given last, so its place in section 1 must come from its breach and
    // not from the order of the input.
    open("Financial", std::vector{other, breached});

    EXPECT_EQ(driver_->text("ViewDataCategoryTitle"), "Financial Information");
    EXPECT_EQ(driver_->text("ViewDataCategoryHeaderDescription"), localizedString("QK_Your_Financial"));
    // A key without a text comes back as the key itself. The line above would then compare the key
    // with itself and pass, so this one makes sure that a real text exists.
    EXPECT_NE(localizedString("QK_Your_Financial"), "QK_Your_Financial");
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(driver_->find("ViewDataCategoryPicture"));
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->image()) << "Financial_Highlighteds";

    auto rows = table();
    ASSERT_TRUE(rows);
    // Section 0 holds the description row, section 1 the breached accounts and section 2 the
    // others.
    ASSERT_EQ(rows->numberOfSections(), 3);
    EXPECT_EQ(sectionTitle(0), "WHAT DOES THAT MEAN FOR YOU");
    EXPECT_EQ(sectionTitle(1), "BREACHES and DETAILS");
    EXPECT_EQ(sectionTitle(2), "ACCOUNTS COLLECTING FINANCIAL INFORMATION");
    EXPECT_EQ(rows->numberOfRowsInSection(0), 1);
    EXPECT_EQ(rows->numberOfRowsInSection(1), 1);
    EXPECT_EQ(rows->numberOfRowsInSection(2), 1);
    EXPECT_EQ(driver_->text("ViewDataCategoryDescription"), localizedString("QK_Your_Financial"));
    EXPECT_EQ(rowName({1, 0}), "Northwind Shop");
    EXPECT_EQ(rowName({2, 0}), "Contoso Bank");
    auto breachedRow = std::dynamic_pointer_cast<ViewCategoryDataCell>(rows->cellForRowAt({1, 0}));
    auto otherRow = std::dynamic_pointer_cast<ViewCategoryDataCell>(rows->cellForRowAt({2, 0}));
    ASSERT_TRUE(breachedRow && otherRow);
    // The two kinds of row are told apart by the identifier of the picture behind the icon.
    EXPECT_EQ(breachedRow->favIconBackgroundImageView->accessibilityIdentifier(), "orbViewBreach");
    EXPECT_EQ(otherRow->favIconBackgroundImageView->accessibilityIdentifier(), "orbAccountOnWhiteBg");
    // Looks for the bullet and the address as a part of the label; the classification text in
    // front of them is left open.
    EXPECT_EQ(UITestDriver::textOf(*otherRow->userAccountsClassificationLabel).find(" \u2022 ann@outlook.com") !=
                  std::string::npos,
              true);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ViewDataCategoryDetails", "breached-and-others")));

    EXPECT_TRUE(opensAccountPageOf({1, 0}, "Northwind Shop"));
    EXPECT_TRUE(opensAccountPageOf({2, 0}, "Contoso Bank"));
    // The header row leads nowhere.
    EXPECT_TRUE(driver_->tapRow(table(), {0, 0}));
    driver_->settle();
    EXPECT_EQ(stack_->topViewController(), page_);

    ASSERT_TRUE(driver_->tap("ViewDataCategoryBackButton"));
    driver_->settle();
    EXPECT_EQ(stack_->topViewController(), root_);
}

// The breach section exists only when an account is breached. The accounts section is therefore at
// index 1 of two sections without breaches and at index 2 of three with them.
TEST_F(ViewDataCategoryDetailsSceneTest, SectionsFollowTheBreaches) {
    auto first = brand("Northwind Shop");
    auto second = brand("Contoso Bank", "ann@outlook.com");
    // None breached: the accounts come straight after the header row.
    open("account access", std::vector{first, second});
    ASSERT_EQ(table()->numberOfSections(), 2);
    // The category was given as "account access": the title capitalises each word, while the
    // section header turns the whole of it into capitals.
    EXPECT_EQ(driver_->text("ViewDataCategoryTitle"), "Account Access Information");
    EXPECT_EQ(sectionTitle(1), "ACCOUNTS COLLECTING ACCOUNT ACCESS INFORMATION");
    EXPECT_EQ(table()->numberOfRowsInSection(1), 2);
    EXPECT_EQ(rowName({1, 0}), "Northwind Shop");
    EXPECT_TRUE(opensAccountPageOf({1, 0}, "Northwind Shop"));
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ViewDataCategoryDetails", "no-breaches")));
    // The first page is taken down before a breach is filed on an account that it was showing.
    driver_.reset();

    // All breached: the accounts section keeps its header and has no rows.
    accountfixtures::fileBreach(*first);
    open("Financial", std::vector{first});
    ASSERT_EQ(table()->numberOfSections(), 3);
    EXPECT_EQ(table()->numberOfRowsInSection(1), 1);
    EXPECT_EQ(table()->numberOfRowsInSection(2), 0);
    EXPECT_EQ(sectionTitle(2), "ACCOUNTS COLLECTING FINANCIAL INFORMATION");
    driver_.reset();

    // No category and no accounts: the empty name everywhere, one empty accounts section.
    open(std::nullopt, std::nullopt);
    ASSERT_EQ(table()->numberOfSections(), 2);
    EXPECT_EQ(table()->numberOfRowsInSection(1), 0);
    // The title is the category followed by " Information", so an empty category leaves the
    // leading space, and the section header below gets two spaces in a row.
    EXPECT_EQ(driver_->text("ViewDataCategoryTitle"), " Information");
    EXPECT_EQ(sectionTitle(1), "ACCOUNTS COLLECTING  INFORMATION");
    // The key is "QK_Your_" plus nothing, for which there is no text, so the key itself appears on
    // the page.
    EXPECT_EQ(driver_->text("ViewDataCategoryHeaderDescription"), "QK_Your_");
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ViewDataCategoryDetails", "empty")));
}

TEST_F(ViewDataCategoryDetailsSceneTest, EveryCategoryShowsItsOwnTextAndPicture) {
    // The service's names of the ten categories, with the key their text is filed under and the page's title.
    struct Case {
        std::string name;
        std::string key;
        std::string title;
    };
    // The key takes the first word of the name alone: "Online Activity" is filed under
    // QK_Your_Online. The title capitalises each word and lowers the rest, so "Personal ID"
    // becomes "Personal Id". The last case repeats the second in lower case to show that the
    // spelling of the name does not matter.
    const std::vector<Case> cases = {
        {"Financial", "QK_Your_Financial", "Financial Information"},
        {"Account Access", "QK_Your_Account", "Account Access Information"},
        {"Medical", "QK_Your_Medical", "Medical Information"},
        {"Device", "QK_Your_Device", "Device Information"},
        {"Online Activity", "QK_Your_Online", "Online Activity Information"},
        {"Social", "QK_Your_Social", "Social Information"},
        {"Lifestyle", "QK_Your_Lifestyle", "Lifestyle Information"},
        {"Personal ID", "QK_Your_Personal", "Personal Id Information"},
        {"Contact", "QK_Your_Contact", "Contact Information"},
        {"Other", "QK_Your_Other", "Other Information"},
        {"account access", "QK_Your_Account", "Account Access Information"},
    };
    // Every category of the enumeration must have a case, so one added later without a case fails
    // here. The reverse is not checked, because the lower-case repeat is not the name of a
    // category.
    std::vector<std::string> named;
    for (auto category : allPersonalDataCategories()) named.emplace_back(toString(category));
    for (const auto& name : named)
        EXPECT_TRUE(std::any_of(cases.begin(), cases.end(), [&](const Case& c) { return c.name == name; })) << name;

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto text = localizedString(c.key);
        // Without a text the page and localizedString() would both give the key, and the
        // comparisons below would pass, so a missing text stops the test here.
        ASSERT_NE(text, c.key) << "the string table has the category's text";
        open(c.name, std::vector{brand("Northwind Shop")});
        EXPECT_EQ(driver_->text("ViewDataCategoryTitle"), c.title);
        EXPECT_EQ(driver_->text("ViewDataCategoryHeaderDescription"), text);
        EXPECT_EQ(driver_->text("ViewDataCategoryDescription"), text);
        auto picture = std::dynamic_pointer_cast<ui::ImageView>(driver_->find("ViewDataCategoryPicture"));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->image()) << "the category's highlighted picture";
        // Pictures are taken of the names with two words. The lower-case repeat is left out, since
        // "category-account-access" and "category-Account-Access" are one file on a file system
        // that ignores case.
        if (c.name.find(' ') != std::string::npos && c.name[0] != 'a') {
            std::string file = c.name;
            std::replace(file.begin(), file.end(), ' ', '-');
            ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ViewDataCategoryDetails", "category-" + file)));
        }
        // Drops the driver before the next open() builds its own, so two are never shown together.
        driver_.reset();
    }
}

TEST_F(ViewDataCategoryDetailsSceneTest, TheLayoutSettlesWithTheWholeTableInsideTheOuterPage) {
    open("Financial", twelveBrands());
    auto rows = table();
    auto page = outer();
    ASSERT_TRUE(rows && page);
    const double statusBar = page_->statusBarHeight;
    const auto view = page_->view()->bounds();
    // The outer page starts one status bar above the view and is taller by as much, less the
    // bottom inset. Its lower edge is then -statusBar + height + statusBar - bottom, that is,
    // exactly at the safe area.
    EXPECT_EQ(page->frame(), (ui::Rect{0, -statusBar, view.width(),
                                       view.height() + statusBar - page_->view()->safeAreaInsets().bottom}));
    // The header row measured itself: the content is the headers, the measured row and twelve 60-point rows.
    const auto headerRow = rows->rectForRow({0, 0});
    EXPECT_NE(headerRow.height(), 300);
    EXPECT_GT(headerRow.height(), 40);
    // No account is breached, so there are two sections with a 70-point header each: 140 points,
    // the measured row, and 720 points for the twelve accounts.
    EXPECT_DOUBLE_EQ(rows->contentSize().height, 2 * 70 + headerRow.height() + 12 * 60);
    // The table is as tall as its content, which leaves it nothing to scroll by itself; the outer
    // page does the scrolling.
    EXPECT_DOUBLE_EQ(rows->frame().height(), rows->contentSize().height);
    auto header = driver_->find("ViewDataCategoryHeader");
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(page->contentSize().height, header->frame().height() + rows->contentSize().height);
    // Another pass changes nothing.
    page_->view()->setNeedsLayout();
    driver_->settle();
    // The same sum as before: a layout that fed its own result back into its sizes would have
    // grown in the second pass.
    EXPECT_DOUBLE_EQ(page->contentSize().height, header->frame().height() + rows->contentSize().height);
    // Thirteen is the header row and twelve accounts. They count as visible because the table's
    // frame holds them all, though the screen shows fewer.
    EXPECT_EQ(rows->indexPathsForVisibleRows().size(), 13u) << "every row has its cell: the table is all on the page";
}

TEST_F(ViewDataCategoryDetailsSceneTest, TheOuterPageTakesTheDragsUnlessARegisteredPageIsStuck) {
    open("Financial", twelveBrands());
    auto rows = table();
    auto page = outer();
    ASSERT_TRUE(rows && page);

    // No page registered, as the app runs: a drag over the table (the page's middle is the table's top rows)
    // moves the whole page.
    const auto middle = page->convertRectTo(page->bounds(), nullptr).center();
    // Both rectangles are converted to the same space before they are compared. If the middle were
    // not on the table, the drag would say nothing about which of the two views takes it.
    ASSERT_TRUE(rows->convertRectTo(rows->bounds(), nullptr).contains(middle));
    // A negative distance moves the finger up, which makes the content offset grow.
    ASSERT_TRUE(driver_->drag(page, {0, -200}));
    // Time runs on so that any movement left over from the drag has ended before the offsets are
    // read.
    driver_->advance(3);
    EXPECT_GT(page->contentOffset().y, 150);
    EXPECT_EQ(rows->contentOffset().y, 0);
    ASSERT_TRUE(driver_->grab(testsupport::screenshotPath("ViewDataCategoryDetails", "scrolled")));

    // A registered page sticks at its sticky point: moving up from there is the table's, and the page stays.
    auto& helper = ViewDataCategoryScrollHelper::shared();
    // From here on the shared helper knows a page, which is what makes the sticky rules apply to
    // the drags below.
    helper.viewDataCategoryDetailsViewController = page_;
    // Puts the sticky point at an offset of 100.
    page_->scrollableContentHeight = 100;
    driver_->scroll(page, {0, 0});
    ASSERT_TRUE(driver_->drag(page, {0, -150}));
    driver_->advance(3);
    // The drag began at offset 0, short of the sticky point, with the table at its top. In this
    // state the outer page begins, so it is the page that moved.
    EXPECT_EQ(helper.getViewDataCategoryScrollState(),
              ViewDataCategoryScrollState::scrollUpOuterNonStickyInternalSticky);
    const double stuck = page->contentOffset().y;
    EXPECT_GE(stuck, 100) << "the page itself moved up to its sticky point and beyond";
    ASSERT_TRUE(driver_->drag(page, {0, -150}));
    driver_->advance(3);
    // This drag began at or beyond 100, so the outer page counts as sticky and the table is the
    // one to begin. The table is not shorter than its content, and the page keeps its offset to
    // the point.
    EXPECT_EQ(helper.getViewDataCategoryScrollState(), ViewDataCategoryScrollState::scrollUpOuterStickyInternalSticky);
    EXPECT_EQ(page->contentOffset().y, stuck);
    // Moving down with the table at its top is the page's again.
    ASSERT_TRUE(driver_->drag(page, {0, 120}));
    driver_->advance(3);
    // The page is still past its sticky point, but the table is at its top and has nothing to give
    // back, so a downward drag goes to the page.
    EXPECT_EQ(helper.getViewDataCategoryScrollState(),
              ViewDataCategoryScrollState::scrollDownOuterStickyInternalSticky);
    EXPECT_LT(page->contentOffset().y, stuck);

    // Taps are never refused.
    helper.viewDataCategoryDetailsViewController = page_;
    driver_->scroll(page, {0, 0});
    EXPECT_TRUE(driver_->tapRow(rows, {1, 0}));
    driver_->settle();
    EXPECT_EQ(stack_->topViewController()->className(), "AccountDetailsViewController");
    // Leave the shared flags as the app's own runs have them: the page takes the drags.
    stack_->popViewController(false);
    driver_->settle();
    driver_->scroll(page, {0, 0});
    // TearDown() clears the registration but not the recorded state, so a last drag sets it. It
    // begins at offset 0, short of the sticky point at 100, which gives a state where the page
    // begins.
    ASSERT_TRUE(driver_->drag(page, {0, -40}));
    driver_->advance(3);
    EXPECT_TRUE(ViewDataCategoryScrollHelper::outerViewBegins(helper.getViewDataCategoryScrollState()));
}

TEST(ViewDataCategoryScrollState, ExactlyOneOfTheTwoViewsBeginsInEveryState) {
    using State = ViewDataCategoryScrollState;
    // Moving up, the outer page begins until it is sticky, whatever the table does. Moving down,
    // the table begins in a single case, when the page is sticky and the table is not; it first
    // returns to its own top. The unknown state falls to the page.
    const std::pair<State, bool> table[] = {
        {State::scrollUpOuterStickyInternalSticky, false},
        {State::scrollUpOuterStickyInternalNonSticky, false},
        {State::scrollUpOuterNonStickyInternalSticky, true},
        {State::scrollUpOuterNonStickyInternalNonSticky, true},
        {State::scrollDownOuterStickyInternalSticky, true},
        {State::scrollDownOuterStickyInternalNonSticky, false},
        {State::scrollDownOuterNonStickyInternalSticky, true},
        {State::scrollDownOuterNonStickyInternalNonSticky, true},
        {State::scrollUnknown, true},
    };
    for (const auto& [state, outerBegins] : table)
        EXPECT_EQ(ViewDataCategoryScrollHelper::outerViewBegins(state), outerBegins) << static_cast<int>(state);
}

TEST_F(ViewDataCategoryDetailsSceneTest, AReusedRowShowsNothingOfTheAccountItShowedBefore) {
    auto full = brand("northwind Shop");
    // The cell is made straight from its nib, without a table, so the test decides when it is
    // reused. This mode of reuse is the one that must empty what the new account lacks.
    auto cell = ViewCategoryDataCell::fromNib(VIEW_CATEGORY_DATA_CELL_ID, AccountRowCell::Reuse::clearsMissingDetails);
    // No table lays this cell out, so it gets a frame by hand, as high as the page's account rows.
    cell->setFrame({0, 0, 375, 60});
    cell->loadContents(*full, false);
    EXPECT_EQ(UITestDriver::textOf(*cell->userAccountLabel), "northwind Shop") << "the name as it stands";
    EXPECT_NE(UITestDriver::textOf(*cell->userAccountsClassificationLabel).find("\u2022 ann@gmail.com"),
              std::string::npos);
    EXPECT_TRUE(cell->favIconImageView->image()) << "the N badge";

    // The same row reused for an account without a name or a category.
    accountfixtures::Spec bare;
    bare.name = std::nullopt;
    auto nameless = accountfixtures::account(bare);
    ASSERT_TRUE(nameless);
    // The address is cleared on the finished model, so neither a classification nor an address is
    // left to fill the second label.
    nameless->emailAccount.reset();
    cell->loadContents(*nameless, false);
    EXPECT_EQ(UITestDriver::textOf(*cell->userAccountLabel), "");
    EXPECT_EQ(UITestDriver::textOf(*cell->userAccountsClassificationLabel), "");
    // The badge of the account before must be gone, not merely covered.
    EXPECT_FALSE(cell->favIconImageView->image());

    // A row standing for further accounts, and back to an account row.
    for (int count : {0, 12}) {
        // Zero is a count like any other: the label reads "+0" and stays visible.
        cell->loadContentsForViewAccounts(count);
        EXPECT_EQ(UITestDriver::textOf(*cell->additionalAccountsLabel), "+" + std::to_string(count));
        EXPECT_FALSE(cell->additionalAccountsLabel->isHidden());
        EXPECT_TRUE(cell->userAccountsClassificationLabel->isHidden());
        EXPECT_TRUE(cell->favIconImageView->isHidden());
        EXPECT_EQ(cell->favIconBackgroundImageView->accessibilityIdentifier(), "orbViewAll");
        EXPECT_EQ(UITestDriver::textOf(*cell->userAccountLabel),
                  localizedString("QK_RelatedAccounts_Details_ViewAccounts_Text"));
    }
    // The hidden flags set for the count row stay on the cell, so loading an account has to turn
    // each of them back.
    cell->loadContents(*full, true);
    EXPECT_TRUE(cell->additionalAccountsLabel->isHidden());
    EXPECT_FALSE(cell->favIconImageView->isHidden());
    EXPECT_EQ(cell->userAccountLabelVerticalConstraint->priority(), 250);

    auto header = AccountHeaderCell::fromNib(ACCOUNT_HEADER_CELL_ID);
    header->loadContents("Financial");
    // This cell's key has a suffix that the page's description lacks: "QK_Your_" + "Financial" +
    // "_Information". Without a category the two underscores meet in "QK_Your__Information", which
    // has no text and is shown as it is.
    EXPECT_EQ(UITestDriver::textOf(*header->accountDescriptionLabel), localizedString("QK_Your_Financial_Information"));
    header->loadContents(std::nullopt);
    EXPECT_EQ(UITestDriver::textOf(*header->accountDescriptionLabel), "QK_Your__Information");
}
}  // namespace
