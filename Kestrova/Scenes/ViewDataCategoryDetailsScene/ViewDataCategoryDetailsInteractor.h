#pragma once
// The data category scene decides nothing: its page splits and shows the accounts it is handed. The roles exist
// so the scene is wired like every other. Main thread only.

#include <memory>

class ViewDataCategoryDetailsPresentationLogic;

class ViewDataCategoryDetailsBusinessLogic {
public:
    virtual ~ViewDataCategoryDetailsBusinessLogic() = default;
};

class ViewDataCategoryDetailsDataStore {
public:
    virtual ~ViewDataCategoryDetailsDataStore() = default;
};

class ViewDataCategoryDetailsInteractor final : public ViewDataCategoryDetailsBusinessLogic,
                                                public ViewDataCategoryDetailsDataStore {
public:
    std::shared_ptr<ViewDataCategoryDetailsPresentationLogic> presenter;
};
