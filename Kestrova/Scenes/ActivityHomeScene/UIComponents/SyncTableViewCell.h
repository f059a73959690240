#pragma once
// The activity feed's growth card: when the mailboxes were last scanned and, in words, how the footprint grew: for
// a first-time user how many accounts the scan found, for a returning user how many were added over how many
// weeks (reported to analytics each time it is shown so). Texts a configuration has nothing for are emptied, so a
// reused card shows nothing of its earlier use. Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/ActivityCardCell.h"

class AccountModel;

class SyncTableViewCell final : public ActivityCardCell {
public:
    static std::shared_ptr<SyncTableViewCell> fromNib(const std::string& reuseIdentifier);
    explicit SyncTableViewCell(std::string reuseIdentifier = {});

    // The user's accounts (only counted), the accounts added and the whole weeks over which they were added.
    void loadContents(const std::vector<std::shared_ptr<AccountModel>>& accounts, int numberOfAccountsAdded,
                      int numberOfWeeksSinceAccountGrew);

    std::string className() const override { return "SyncTableViewCell"; }

private:
    const std::string siteCatalystPageName;
};
