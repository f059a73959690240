#pragma once
// The account-list panel's interactor and the scene interfaces around it. The panel's behaviour lives in its
// controller and views; these only complete the scene's shape (the presenter and the router refer back to the
// controller weakly, so releasing the controller releases the scene).

#include <memory>

#include "Kestrova/Scenes/FootprintDetail/FootprintDetailWorker.h"

class FootprintDetailBusinessLogic {
public:
    virtual ~FootprintDetailBusinessLogic() = default;
};

class FootprintDetailDataStore {
public:
    virtual ~FootprintDetailDataStore() = default;
};

class FootprintDetailPresentationLogic {
public:
    virtual ~FootprintDetailPresentationLogic() = default;
};

class FootprintDetailDisplayLogic {
public:
    virtual ~FootprintDetailDisplayLogic() = default;
};

class FootprintDetailInteractor final : public FootprintDetailBusinessLogic, public FootprintDetailDataStore {
public:
    std::shared_ptr<FootprintDetailPresentationLogic> presenter;
    std::shared_ptr<FootprintDetailWorker> worker = std::make_shared<FootprintDetailWorker>();
};

class FootprintDetailPresenter final : public FootprintDetailPresentationLogic {
public:
    std::weak_ptr<FootprintDetailDisplayLogic> viewController;
};
