#pragma once
// What the tip, breach and growth rows of the activity feed share: a container filling the row and the activity
// card view inside it, made once for the cell's whole life and filled again by each configuration. The row is as
// tall as the card's content at the table's width. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/UI/CustomActivityComponent/ActivityComponent.h"
#include "Platform/UI/Lists/TableView.h"

class ActivityCardCell : public ui::TableViewCell {
public:
    explicit ActivityCardCell(std::string reuseIdentifier = {});

    const std::shared_ptr<ui::View>& customView() const { return customView_; }
    const std::shared_ptr<ActivityComponent>& activityComponent() const { return activityComponent_; }

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;

protected:
    // The first step of every configuration: the card takes the container's frame and sits in it (again on a
    // reused cell, which only brings it to the front).
    void placeCardView();

private:
    std::shared_ptr<ui::View> customView_;
    std::shared_ptr<ActivityComponent> activityComponent_;
};
