#pragma once
// The data category page hears nothing from its scene; the presenter only keeps the scene's shape.

#include <memory>

class ViewDataCategoryDetailsDisplayLogic {
public:
    virtual ~ViewDataCategoryDetailsDisplayLogic() = default;
};

class ViewDataCategoryDetailsPresentationLogic {
public:
    virtual ~ViewDataCategoryDetailsPresentationLogic() = default;
};

class ViewDataCategoryDetailsPresenter final : public ViewDataCategoryDetailsPresentationLogic {
public:
    std::weak_ptr<ViewDataCategoryDetailsDisplayLogic> viewController;
};
