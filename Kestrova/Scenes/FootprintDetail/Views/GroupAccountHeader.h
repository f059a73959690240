#pragma once
// The account-list panel's title bar: the list title, a thin separator line and the filter button that opens and
// closes the sort-and-filter panel. The button flips its own look at once and reports the tap; the panel then
// says which look it should keep. Made in code only. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/View.h"

namespace ui {
class PanGestureRecognizer;
}

class DetailViewTapDelegate {
public:
    virtual ~DetailViewTapDelegate() = default;
    virtual void dragInfoView(ui::PanGestureRecognizer& recognizer) = 0;
    virtual void tapInfoView() = 0;
    // The title bar's filter button was tapped.
    virtual void tapButton() = 0;
};

class GroupAccountHeader : public ui::View {
public:
    static std::shared_ptr<GroupAccountHeader> create(const ui::Rect& frame = {});
    explicit GroupAccountHeader(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> label;
    std::shared_ptr<ui::Button> button;
    std::shared_ptr<ui::View> lineView;
    std::shared_ptr<ui::View> contentView;
    std::weak_ptr<DetailViewTapDelegate> tapDelegate;

    const std::optional<std::string>& title() const { return title_; }
    // Every assignment, also of none, puts the text into the label.
    void setTitle(std::optional<std::string> title);

    virtual void xibSetup();
    virtual std::shared_ptr<ui::View> loadViewFromNib();
    virtual void showFilter(bool active);
    virtual void didTapButton();

    bool isFilterActive() const { return buttonSelected_; }
    std::string className() const override { return "GroupAccountHeader"; }

private:
    bool buttonSelected_ = false;
    std::optional<std::string> title_;
};
