#pragma once
// The strip of the account-list panel where the user picks the list's sort (four buttons) and which accounts are
// highlighted (four filter buttons). It keeps the current selection, draws its buttons as selected, records an
// analytics action for each change the user makes and tells its delegate; a selection pushed in by code is only
// shown. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/Core/Models/FootprintDetailAppearance.h"
#include "Kestrova/UI/Viz/FilterType.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/View.h"

class GroupAccountHeaderFilterDelegate {
public:
    virtual ~GroupAccountHeaderFilterDelegate() = default;
    // The user changed the sort or the filter.
    virtual void didSelect(const FilterSelection& filter) = 0;
    // Names the analytics page of a press.
    virtual FootprintDetailAppearance getCurrentAppearance() = 0;
};

class GroupAccountHeaderFilterView : public ui::View {
public:
    static std::shared_ptr<GroupAccountHeaderFilterView> create(const ui::Rect& frame = {});
    explicit GroupAccountHeaderFilterView(const ui::Rect& frame = {});

    std::shared_ptr<ui::View> sortView;
    std::shared_ptr<ui::Label> sortLabel;
    std::shared_ptr<ui::Button> sortAZButton;
    std::shared_ptr<ui::Button> sortcategoryButton;
    std::shared_ptr<ui::Button> sortCreationDateButton;
    std::shared_ptr<ui::Button> sortPrivacyPolicyButton;
    std::shared_ptr<ui::Label> filterLabel;
    std::shared_ptr<ui::Button> filterAllButton;
    std::shared_ptr<ui::Button> filterBreachButton;
    std::shared_ptr<ui::Button> filterNewButton;
    std::shared_ptr<ui::Button> filterFavoriteButton;
    std::shared_ptr<ui::View> bottomLine;

    std::shared_ptr<ui::View> contentView;
    std::weak_ptr<GroupAccountHeaderFilterDelegate> delegate;
    const FilterSelection& currentSelection() const { return currentSelection_; }

    virtual void xibSetup();
    virtual std::shared_ptr<ui::View> loadViewFromNib();
    // Shows the selection without analytics or callback.
    virtual void updateSelection(const FilterSelection& newSelection);
    // Over 0.1 s when animated, at once otherwise.
    virtual void showSort(bool show, bool animated);
    // The action of all eight buttons.
    virtual void didPressButton(ui::View& sender);

    std::string className() const override { return "GroupAccountHeaderFilterView"; }

    static ui::Color selectedColor();
    static constexpr double cornerRadius = 8;
    // Tags of the buttons: sorts 300 to 303, filters 200 to 203.
    static int headerFilterTag(SortType sort);
    static int headerFilterTag(const FilterType& filter);
    static std::optional<SortType> sortForTag(int filterTag);
    static std::optional<FilterType> filterForTag(int filterTag);

private:
    void prepare(ui::Button& button, bool selected = false);
    ui::AttributedString prepareTitle(const std::string& title, bool selected) const;
    void mark(int tag, bool selected);
    std::string pageName();

    FilterSelection currentSelection_;
    const ui::Font regularFont_;
    const std::string siteCatalystPageName_;
};
