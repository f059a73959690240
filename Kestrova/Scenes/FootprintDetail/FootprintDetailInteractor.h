#pragma once
// The account-list panel's interactor. The panel's behaviour lives in its controller and views (the footprint screen
// decides what the list holds and hears every choice through FootprintDetailViewDelegate), so the interactor only
// completes the scene's shape: it holds the presenter, and its worker is made on first use.

#include <memory>

#include "Kestrova/Scenes/FootprintDetail/FootprintDetailPresenter.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailWorker.h"
#include "Platform/Core/Factory.h"

class FootprintDetailBusinessLogic {
public:
    virtual ~FootprintDetailBusinessLogic() = default;
};

class FootprintDetailDataStore {
public:
    virtual ~FootprintDetailDataStore() = default;
};

class FootprintDetailInteractor final : public FootprintDetailBusinessLogic, public FootprintDetailDataStore {
public:
    std::shared_ptr<FootprintDetailPresentationLogic> presenter;

    FootprintDetailWorker& worker() {
        if (!worker_) worker_ = std::make_shared<FootprintDetailWorker>();
        return *worker_;
    }
    void setWorker(std::shared_ptr<FootprintDetailWorker> worker) { worker_ = std::move(worker); }

private:
    FootprintDetailInteractor() = default;
    friend class platform::Factory;

    std::shared_ptr<FootprintDetailWorker> worker_;
};
