#pragma once
// The data category page's one route: an account's page, pushed, animated, on the page's navigation stack
// through the storyboard registry, handed the account before it loads. Main thread only.

#include <memory>

#include "Kestrova/Scenes/ViewDataCategoryDetailsScene/ViewDataCategoryDetailsInteractor.h"

class AccountModel;
class ViewDataCategoryDetailsViewController;

class ViewDataCategoryDetailsRoutingLogic {
public:
    virtual ~ViewDataCategoryDetailsRoutingLogic() = default;
    virtual void navigateToAccountDetailsWithSelectedAccount(const std::shared_ptr<AccountModel>& account) = 0;
};

class ViewDataCategoryDetailsDataPassing {
public:
    virtual ~ViewDataCategoryDetailsDataPassing() = default;
    std::weak_ptr<ViewDataCategoryDetailsDataStore> dataStore;
};

class ViewDataCategoryDetailsRouter final : public ViewDataCategoryDetailsRoutingLogic,
                                            public ViewDataCategoryDetailsDataPassing {
public:
    std::weak_ptr<ViewDataCategoryDetailsViewController> viewController;

    // Nothing is shown when the page is gone or has no navigation stack.
    void navigateToAccountDetailsWithSelectedAccount(const std::shared_ptr<AccountModel>& account) override;
};
