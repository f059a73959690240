#pragma once
// The footprint scene's business logic: converts the stored accounts for the sphere (on the scene's layout
// queue), chooses and starts the mail-provider sign-in that reconnects a mailbox, and passes favourite changes
// to the worker. Everything but the conversion runs on the main thread.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "KestrovaViz/Models/VizUserAccount.h"
#include "Kestrova/Scenes/FootprintScene/FootprintAccountSnapshot.h"
#include "Kestrova/Scenes/FootprintScene/FootprintPresenter.h"
#include "Kestrova/Scenes/FootprintScene/FootprintWorker.h"
#include "Kestrova/UI/EmailProvider/EmailProviderGenericInterface.h"
#include "Platform/Core/Factory.h"

namespace ui {
class ViewController;
}

class FootprintBusinessLogic {
public:
    virtual ~FootprintBusinessLogic() = default;
    virtual std::vector<viz::VizUserAccount> performAccountConversion(
        const std::vector<FootprintAccountSnapshot>& accounts) = 0;
    virtual void setupEmailProvider(const std::string& provider) = 0;
    virtual void handleReconnect(const std::shared_ptr<ui::ViewController>& viewController,
                                 const std::string& mailbox) = 0;
    virtual void changeFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails, bool isFavorite) = 0;
};

// The router hands no scene data over.
class FootprintDataStore {
public:
    virtual ~FootprintDataStore() = default;
};

class FootprintInteractor final : public FootprintBusinessLogic, public FootprintDataStore {
public:
    std::shared_ptr<FootprintPresentationLogic> presenter;
    std::shared_ptr<EmailProviderGenericInterface> emailProviderHelper;

    // Made on first use; replaceable before use. Any thread.
    FootprintWorker& worker();
    void setWorker(std::shared_ptr<FootprintWorker> worker);

    std::vector<viz::VizUserAccount> performAccountConversion(
        const std::vector<FootprintAccountSnapshot>& accounts) override;
    // A text that names no provider keeps the handler chosen before; a provider without a handler clears it.
    void setupEmailProvider(const std::string& provider) override;
    void handleReconnect(const std::shared_ptr<ui::ViewController>& viewController,
                         const std::string& mailbox) override;
    void changeFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails, bool isFavorite) override;

private:
    FootprintInteractor() = default;
    friend class platform::Factory;

    std::mutex workerMutex_;
    std::shared_ptr<FootprintWorker> worker_;
};
