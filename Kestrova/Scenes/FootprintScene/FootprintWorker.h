#pragma once
// The footprint scene's worker: turns stored accounts into the sphere library's account records (identity,
// state, categories and the personal data of one domain), and changes one account's favourite flag at once,
// queues the change for the data service and undoes it when the service refuses it. The conversion runs on the
// scene's layout queue and reads only snapshots; the favourite change runs on the main thread.

#include <memory>
#include <optional>
#include <vector>

#include "KestrovaViz/Models/VizUserAccount.h"
#include "Kestrova/Scenes/FootprintScene/FootprintAccountSnapshot.h"
#include "Kestrova/Core/Models/FavoriteAccountModels.h"
#include "Kestrova/Core/Workers/FavoriteAccountWorker.h"

class FootprintWorker {
public:
    virtual ~FootprintWorker() = default;

    // Accounts without a brand id, a name or a mailbox are left out; of records with one identity the first
    // stays. The result keeps the input's order.
    virtual std::vector<viz::VizUserAccount> convertAccounts(const std::vector<FootprintAccountSnapshot>& accounts);
    virtual std::optional<viz::VizUserAccount> convertAccount(const FootprintAccountSnapshot& account);

    // Made on first use: the shared queue of favourite changes.
    std::shared_ptr<FavoriteAccountWorker> favoriteAccountWorker();

    void changeAccountFavoriteStatus(const std::shared_ptr<AccountModel>& accountDetails, bool isFavorite);
    std::optional<FavoriteAccountChangeRequestModel> getFavoriteAccountChangeRequestModel(const AccountModel& account,
                                                                                          bool isFavorite);

private:
    // Outlives the scene: a change's outcome applies after the scene is gone too.
    static void resultsOfFavoriteAccount(const FavoriteAccountChangeResponseModel& response,
                                         const std::shared_ptr<AccountModel>& accountDetails, bool isFavorite,
                                         std::optional<bool> isFavoritePreviousStatus);

    std::shared_ptr<FavoriteAccountWorker> favoriteAccountWorker_;
};
