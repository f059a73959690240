#pragma once
// A row offering the premium tier to a user without it: a small heading, the offer and a try-premium button whose
// tap goes to the delegate. Its texts are set once, when the cell is made. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Core/Constants.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class FreeTaviComponentTableViewCellDelegate {
public:
    virtual ~FreeTaviComponentTableViewCellDelegate() = default;
    virtual void tryPremiumButtonClicked() = 0;
};

class FreeTaviComponentTableViewCell final : public ui::TableViewCell {
public:
    // A screen registers the cell with this factory under its reuse identifier.
    static std::shared_ptr<FreeTaviComponentTableViewCell> create(
        std::string reuseIdentifier = FREE_TAVI_COMPONENT_CELL_ID);

    // Held weakly: the screen that shows the row owns the table that owns the row.
    std::weak_ptr<FreeTaviComponentTableViewCellDelegate> delegate;
    std::shared_ptr<ui::Label> learnMoreWithPremiumLabel;
    std::shared_ptr<ui::Label> learnMoreDetailsLabel;
    std::shared_ptr<ui::Label> tryPremiumButtonLabel;

    void tryPremiumNowAction(ui::Control& sender);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "FreeTaviComponentTableViewCell"; }

protected:
    explicit FreeTaviComponentTableViewCell(std::string reuseIdentifier);
    friend class platform::Factory;

private:
    void setup();
    double detailsHeight(double rowWidth) const;
    std::shared_ptr<ui::View> card_;
    std::shared_ptr<ui::Button> tryPremiumButton_;
};
