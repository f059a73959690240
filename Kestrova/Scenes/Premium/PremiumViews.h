#pragma once
// The three small views of the premium tab: the header (a greeting, when the support line is staffed and a phone
// icon, for a premium member; the offer's headline otherwise), the details panel with the framed offer price, and
// one row of the tab's table (a heading, a short text and an icon). Each is built in code in place of a nib and
// shows only what the premium screen tells it. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Views/View.h"

class PremiumHeaderView : public ui::View {
public:
    static std::shared_ptr<PremiumHeaderView> loadFromNib();
    explicit PremiumHeaderView(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> mainHeaderLabel;
    std::shared_ptr<ui::Label> mainHeaderHelpLabel;
    std::shared_ptr<ui::ImageView> headerImageView;
    std::shared_ptr<ui::ImageView> phoneIconView;

    // A premium member's header: the greeting, the availability line, the staffed or unstaffed picture and the
    // white phone icon. The header never goes back to the offer by itself: the screen loads a new one.
    void setPremiumHeader(const std::string& greeting, bool supportAvailable);

    std::string className() const override { return "PremiumHeaderView"; }
};

class PremiumDetailView : public ui::View {
public:
    // The panel, closed and clipping: what it shows comes with loadContents.
    static std::shared_ptr<PremiumDetailView> loadFromNib();
    explicit PremiumDetailView(const ui::Rect& frame = {});

    // The card the panel shows: the framed offer price, the heading and the paragraphs of how premium works.
    // Once; nothing after the first call.
    void loadContents();
    bool hasContents() const { return offerPriceView != nullptr; }

    // The box that shows the offer price.
    std::shared_ptr<ui::View> offerPriceView;

    // Border and shadow follow the box's bounds, so they are drawn again at every layout.
    void layoutSubviews() override;
    void addBorderWithShadow();

    std::string className() const override { return "PremiumDetailView"; }
};

class TopicListTableViewCell : public ui::TableViewCell {
public:
    explicit TopicListTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> topicListDetailLabel;
    std::shared_ptr<ui::ImageView> topicsImageView;
    std::shared_ptr<ui::Label> topicsListHeaderLabel;

    // Fills the row: the premium support topics for a member, what premium offers (with a blue check mark)
    // otherwise. A member's icon is the caller's.
    void loadContents(int row, bool premium);

    ui::Size sizeThatFits(ui::Size size) const override;
    // Placed by frame: the row's three views follow from its width alone, which spares each row a constraint
    // system of its own to solve again whenever the table reloads.
    void layoutSubviews() override;
    std::string className() const override { return "TopicListTableViewCell"; }

    static constexpr double iconSize = 28;
    static constexpr double textInset = 64;
};
