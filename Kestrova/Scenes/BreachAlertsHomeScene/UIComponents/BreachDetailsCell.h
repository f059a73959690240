#pragma once
// The breach-alert page's details card: the breach's details text, folded to four lines behind a white fade with a
// "view more" control and an arrow that unfold it (and fold it again), then the bulleted kinds of data the breach
// exposed. A toggle asks the delegate to refresh the card; the control's title and the fade follow the state at
// that refresh. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class BreachDetailsCellDelegate {
public:
    virtual ~BreachDetailsCellDelegate() = default;
    virtual void refreshCell() = 0;
};

class BreachDetailsCell final : public ui::TableViewCell {
public:
    static constexpr int foldedLines = 4;

    static std::shared_ptr<BreachDetailsCell> fromNib(const std::string& reuseIdentifier);
    explicit BreachDetailsCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Button> showMoreButton() const { return showMoreButton_; }
    std::shared_ptr<ui::Label> breachDescription() const { return breachDescription_; }
    std::shared_ptr<ui::Button> displayContentButton() const { return displayContentButton_; }
    std::shared_ptr<ui::Label> exposedDetailsLabel() const { return exposedDetailsLabel_; }
    std::shared_ptr<ui::ImageView> upArrowView() const { return upArrowView_; }
    std::shared_ptr<ui::View> shadeView() const { return shadeView_; }

    std::string exposedDetailsList;
    bool detailsViewExpanded = false;
    std::weak_ptr<BreachDetailsCellDelegate> delegate;

    void loadContents(const std::string& breachDetails, const std::vector<std::string>& exposedDetails);
    void addTapGestureForupArrowView();
    void setShowDetailsButton();
    void displayContentTapped();
    void toggleDetailsView();

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "BreachDetailsCell"; }

private:
    void loadNib();
    std::string siteCatalystPageName() const;
    std::shared_ptr<ui::View> panel_;
    std::shared_ptr<ui::Button> showMoreButton_;
    std::shared_ptr<ui::Label> breachDescription_;
    std::shared_ptr<ui::Button> displayContentButton_;
    std::shared_ptr<ui::Label> exposedHeading_;
    std::shared_ptr<ui::Label> exposedDetailsLabel_;
    std::shared_ptr<ui::ImageView> upArrowView_;
    std::shared_ptr<ui::View> shadeView_;
};
