#pragma once
// The activity feed's tip: an invitation to connect another mailbox, dated by the last scan. Its texts are fixed;
// a tap on the row is the feed's business. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/ActivityHomeScene/UIComponents/ActivityCardCell.h"

class TipTableViewCell final : public ActivityCardCell {
public:
    // The cell as its layout file makes it.
    static std::shared_ptr<TipTableViewCell> fromNib(const std::string& reuseIdentifier);
    explicit TipTableViewCell(std::string reuseIdentifier = {});

    void loadContents();

    std::string className() const override { return "TipTableViewCell"; }
};
