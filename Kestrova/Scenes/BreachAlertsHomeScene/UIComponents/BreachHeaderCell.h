#pragma once
// The first row of the breach-alert page: two pages the user swipes between, the breach's name and then its dates
// and reach, over the page's violet-to-red gradient, with page dots that follow the swipes. Every load shows the
// given values, also on a reused cell, and puts the dots back on the first page. Main thread only.

#include <cstdint>
#include <memory>
#include <string>

#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/BreachDetailsHeaderView.h"
#include "Kestrova/Scenes/BreachAlertsHomeScene/UIComponents/BreachTitleHeaderView.h"
#include "Platform/UI/Views/PageControl.h"
#include "Platform/UI/Lists/ScrollView.h"
#include "Platform/UI/Lists/TableView.h"

class BreachHeaderCell final : public ui::TableViewCell, public ui::ScrollViewDelegate {
public:
    static constexpr double rowHeight = 260;

    static std::shared_ptr<BreachHeaderCell> fromNib(const std::string& reuseIdentifier);
    explicit BreachHeaderCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::ScrollView> breachHeaderScrollView() const { return breachHeaderScrollView_; }
    std::shared_ptr<ui::PageControl> pageControl() const { return pageControl_; }

    void loadContents(const std::string& title, const std::string& breachedDate, const std::string& verifiedDate,
                      std::int64_t impactedAccountsCount);
    void scrollViewDidEndDecelerating(ui::ScrollView& scrollView) override;

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override { return {size.width, rowHeight}; }
    std::string className() const override { return "BreachHeaderCell"; }

private:
    void loadNib();
    void placePages();
    // The pitch of the pages: the main screen's width when the cell was made.
    const double screenWidth;
    std::shared_ptr<ui::ScrollView> breachHeaderScrollView_;
    std::shared_ptr<ui::PageControl> pageControl_;
    std::shared_ptr<BreachTitleHeaderView> titlePage_;
    std::shared_ptr<BreachDetailsHeaderView> detailsPage_;
};
