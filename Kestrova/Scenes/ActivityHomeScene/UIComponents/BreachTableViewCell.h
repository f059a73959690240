#pragma once
// One breach alert of the activity feed: the breach's name in the title, how long ago it happened and the same
// invitation to read more for every breach. Each configuration replaces everything the card shows, so nothing of
// an earlier breach survives reuse. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/ActivityCardCell.h"

class BreachModel;

class BreachTableViewCell final : public ActivityCardCell {
public:
    static std::shared_ptr<BreachTableViewCell> fromNib(const std::string& reuseIdentifier);
    explicit BreachTableViewCell(std::string reuseIdentifier = {});

    void loadContents(const BreachModel& breach);

    std::string className() const override { return "BreachTableViewCell"; }
};
