#pragma once
// The two swipeable pages at the top of an account's page: the account's circular icon and name, then the mailbox
// the account was found in and its category. The pager reports the index of each neighbour it is asked for, so the
// page indicator under it follows a swipe. Not for other headers. Main thread only.

#include <memory>
#include <optional>
#include <vector>

#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Navigation/PageViewController.h"

class AccountModel;

class AccountDetailHeaderPageDelegate {
public:
    virtual ~AccountDetailHeaderPageDelegate() = default;
    // The index may lie outside the pages (-1 or 2 at the ends): the receiver pins it.
    virtual void didSwipePage(int pageIndex) = 0;
};

class AccountDetailHeaderPageViewController final : public ui::PageViewController,
                                                    public ui::PageViewControllerDataSource {
public:
    static std::shared_ptr<AccountDetailHeaderPageViewController> create();

    std::vector<std::shared_ptr<ui::ViewController>> pages;
    std::weak_ptr<AccountDetailHeaderPageDelegate> accountPageDelegate;
    // Set before the pager's view loads; the pages read it when theirs load.
    std::shared_ptr<AccountModel> selectedAccount;

    void viewDidLoad() override;
    std::shared_ptr<ui::ViewController> pageViewControllerViewControllerBefore(ui::PageViewController&,
                                                                               ui::ViewController& page) override;
    std::shared_ptr<ui::ViewController> pageViewControllerViewControllerAfter(ui::PageViewController&,
                                                                              ui::ViewController& page) override;
    std::string className() const override { return "AccountDetailHeaderPageViewController"; }

protected:
    AccountDetailHeaderPageViewController() = default;
    friend class platform::Factory;

private:
    void configurePages();
    std::shared_ptr<ui::ViewController> neighbour(ui::ViewController& page, int step);
};

class AccountDetailPageContentViewController final : public ui::ViewController {
public:
    enum class PageContent { accountNameContent, accountInfoContent };

    // A page from the account-details storyboard, showing the given content.
    static std::shared_ptr<AccountDetailPageContentViewController> getInstance(
        PageContent pageContent = PageContent::accountNameContent);
    static std::shared_ptr<AccountDetailPageContentViewController> create();

    std::optional<PageContent> contentToShow;

    std::shared_ptr<ui::View> accountNameContentView;
    std::shared_ptr<ui::View> categoryImageContainerView;
    std::shared_ptr<ui::View> accountInfoContentView;
    std::shared_ptr<ui::ImageView> categoryImageView;
    std::shared_ptr<ui::Label> emailLabel;
    std::shared_ptr<ui::Label> categoryLabel;
    std::shared_ptr<ui::Label> nameLabel;

    // The pager's account while this page is one of its children; null otherwise.
    std::shared_ptr<AccountModel> selectedAccount() const;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    std::string className() const override { return "AccountDetailPageContentViewController"; }

protected:
    AccountDetailPageContentViewController() = default;
    friend class platform::Factory;

private:
    void setupAccountNameView();
    void setupAccountInfoView();
};

std::string toString(AccountDetailPageContentViewController::PageContent content);
