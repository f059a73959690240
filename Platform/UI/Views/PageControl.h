#pragma once
// A row of page dots; a tap beside the current dot moves one page and fires value-changed.

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/Control.h"

namespace ui {

class PLATFORM_UI_API PageControl final : public Control {
public:
    static std::shared_ptr<PageControl> create() { return std::make_shared<PageControl>(); }

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage = false;
    std::optional<Color> pageIndicatorTintColor;
    std::optional<Color> currentPageIndicatorTintColor;

    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    std::string className() const override { return "PageControl"; }

private:
    int pages_ = 0;
    int current_ = 0;
};

}  // namespace ui
