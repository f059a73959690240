/*
 * Copies what the sphere reads out of stored accounts into plain value objects, one per account
 * and in the order of the given list. The batch function drops null entries before it calls the
 * single-account one, which dereferences its pointer unchecked.
 */
#include "Kestrova/Scenes/FootprintScene/FootprintAccountSnapshot.h"

#include "Kestrova/Core/Models/AccountModelExtensions.h"

FootprintAccountSnapshot FootprintAccountSnapshot::of(const std::shared_ptr<AccountModel>& account,
                                                      const BreachAlertSource& store) {
    FootprintAccountSnapshot snapshot;
    snapshot.brandId = account->brandId;
    snapshot.friendlyName = account->friendlyName;
    snapshot.emailAccount = account->emailAccount;
    snapshot.hasBreach = account->hasBreach(store);
    snapshot.status = account->status();
    snapshot.domains = account->domains();
    // The leading :: picks the free function; the plain name would find the member of the same
    // name.
    snapshot.accountType = ::accountType(*account);
    snapshot.isFavorite = account->isFavorite;
    snapshot.favoriteIconURLString = account->favoriteIconURLString;
    snapshot.accountCreatedTime = account->accountCreatedTime;
    snapshot.account = account;
    return snapshot;
}

const std::optional<std::vector<Domains>>& FootprintAccountSnapshot::domainItems() const {
    // Static because a reference is returned: a default-made snapshot, whose account is null, gets
    // an empty optional that outlives the call.
    static const std::optional<std::vector<Domains>> none;
    return account ? account->domainItems() : none;
}

std::string sphereObjectId(const std::string& emailAccount, std::int64_t brandId) {
    // Mailbox m with brand 42 gives m|42.
    return emailAccount + "|" + std::to_string(brandId);
}

std::vector<FootprintAccountSnapshot> snapshots(const std::vector<std::shared_ptr<AccountModel>>& accounts,
                                                const BreachAlertSource& store) {
    std::vector<FootprintAccountSnapshot> taken;
    taken.reserve(accounts.size());
    for (const auto& account : accounts) {
        if (account) taken.push_back(FootprintAccountSnapshot::of(account, store));
    }
    return taken;
}
