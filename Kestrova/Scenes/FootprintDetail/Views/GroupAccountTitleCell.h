#pragma once
// One row of the account list over the sphere: the account's category icon, name, category and mailbox, a "NEW"
// badge, the privacy and breach tags, a favourite star and a separator. Setting its data queues the redraw on the
// main queue; a reused row starts from the empty look. A star tap is only reported: the new star arrives with
// the next data. Main thread.

#include <memory>
#include <optional>

#include "KestrovaViz/Models/VizUserAccount.h"
#include "Kestrova/UI/Viz/FilterType.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/StackView.h"

class GroupAccountTitleCellDelegate {
public:
    virtual ~GroupAccountTitleCellDelegate() = default;
    // The star of the row showing `account` was tapped: a favourite filter type asks to make it a favourite, the
    // all type to stop it being one; the sort is the row's current one.
    virtual void didSelectWithAccount(const FilterSelection& filter, const viz::VizUserAccount& account) = 0;
};

struct GroupAccountTitleCellData {
    std::optional<viz::VizUserAccount> account;
    std::optional<FilterSelection> filter;
    std::optional<bool> selected;
};

class GroupAccountTitleCell : public ui::CollectionViewCell {
public:
    static constexpr const char* identifier = "GroupAccountTitleCell";
    static std::shared_ptr<GroupAccountTitleCell> create(const ui::Rect& frame = {});
    explicit GroupAccountTitleCell(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::ImageView> leftImageView;
    std::shared_ptr<ui::StackView> rightStackView;
    std::shared_ptr<ui::Label> categoryLabel;
    std::shared_ptr<ui::Label> emailLabel;
    std::shared_ptr<ui::View> privacyPolicyView;
    std::shared_ptr<ui::View> bottomLineView;
    std::shared_ptr<ui::Button> favButton;
    std::shared_ptr<ui::View> newView;
    std::shared_ptr<ui::Label> newLabel;
    std::shared_ptr<ui::View> newMaskView;
    std::shared_ptr<ui::View> breachView;
    std::shared_ptr<ui::Label> breachLabel;
    std::shared_ptr<ui::LayoutConstraint> breachTopConstraint;
    std::shared_ptr<ui::Label> privacyPolicyLabel;
    std::shared_ptr<ui::LayoutConstraint> privacyPolicyTopConstraint;
    std::shared_ptr<ui::LayoutConstraint> titleLabelTrailingConstraint;

    const GroupAccountTitleCellData& data() const { return data_; }
    // Queues one redraw on the main queue; the redraw shows the data held when it runs.
    void setData(GroupAccountTitleCellData data);
    bool lastSectionCell() const { return lastSectionCell_; }
    // Hides or shows the separator at once.
    void setLastSectionCell(bool lastSectionCell);
    std::weak_ptr<GroupAccountTitleCellDelegate> delegate;

    virtual void updateUI();
    virtual void clearUI();
    virtual void didPressButton(ui::Button& sender);
    void prepareForReuse() override;
    std::string className() const override { return "GroupAccountTitleCell"; }

    static constexpr double hiddenAlpha = 0;
    static constexpr double shownAlpha = 1;
    static constexpr double newLabelShownTitleConstraint = 92;
    static constexpr double newLabelHiddenTitleConstraint = 51;
    static constexpr double breachTopDefaultConstraint = 12;
    static constexpr int favoriteActiveTag = 102;
    static constexpr int favoriteInactiveTag = 103;

private:
    void loadLayout();

    GroupAccountTitleCellData data_;
    bool lastSectionCell_ = false;
};
