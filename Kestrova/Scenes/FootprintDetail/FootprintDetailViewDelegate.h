#pragma once
// What the account-list panel tells the footprint screen that embeds it: its open state changed, the user chose an
// account in the list, a filter or sort was picked, or an account's favourite star was tapped. The panel holds
// its delegate weakly. Main thread.

#include "KestrovaViz/Models/VizUserAccount.h"
#include "Kestrova/Core/Models/FootprintDetailAppearance.h"
#include "Kestrova/UI/Viz/FilterType.h"

class FootprintDetailViewController;

class FootprintDetailViewDelegate {
public:
    virtual ~FootprintDetailViewDelegate() = default;
    // Sent once the animation into the new state has started, not when it ends.
    virtual void didChangeAppearance(FootprintDetailViewController& footprintDetailViewController,
                                     FootprintDetailAppearance appearance) = 0;
    // byUser is true when the user tapped the account's row.
    virtual void didSelectAccount(FootprintDetailViewController& footprintDetailViewController,
                                  const viz::VizUserAccount& account, bool byUser) = 0;
    virtual void didSelect(const FilterSelection& filter) = 0;
    // Part of the footprint screen's own interface; the panel never sends it.
    virtual void didSelectWithAccount(const FilterSelection& filter, const viz::VizUserAccount& account) = 0;
    virtual void didFavorite(const viz::VizUserAccount& account, bool favorite) = 0;
};
