/*
 * Paints a centred row of page dots and turns taps into steps of one page. Both setters clamp the
 * current page to the existing pages, or to 0 when there are none. A tap that changes the page
 * sends valueChanged; the setters send nothing.
 */
#include "Platform/UI/Views/PageControl.h"

#include <algorithm>

#include "Platform/UI/Drawing/GraphicsContext.h"

namespace ui {

void PageControl::setNumberOfPages(int pages) {
    pages_ = std::max(0, pages);
    // Cutting 5 pages to 3 while on page 4 moves to page 2. The inner max keeps the upper limit
    // from falling to -1, below the lower one, which std::clamp does not allow.
    current_ = std::clamp(current_, 0, std::max(0, pages_ - 1));
    invalidateIntrinsicContentSize();
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page) {
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

Size PageControl::intrinsicContentSize() const {
    if (pages_ == 0 || (hidesForSinglePage && pages_ == 1)) return {0, 0};
    // Dots are 7 wide and start 16 apart, with no gap after the last: 3 pages take 3 * 16 - 9 =
    // 39.
    return {pages_ * 16.0 - 9, 26};
}

void PageControl::draw(GraphicsContext& context, const Rect& rect) {
    if (pages_ == 0 || (hidesForSinglePage && pages_ == 1)) return;
    double width = pages_ * 16.0 - 9;
    double x = rect.midX() - width / 2;
    for (int i = 0; i < pages_; ++i) {
        Color c = i == current_ ? (currentPageIndicatorTintColor ? *currentPageIndicatorTintColor : Color::whiteColor())
                                : (pageIndicatorTintColor ? *pageIndicatorTintColor : Color::white(1, 0.35));
        context.fillEllipse({x + i * 16.0, rect.midY() - 3.5, 7, 7}, c);
    }
}

void PageControl::touchesEnded(const std::vector<Touch>& touches) {
    if (isEnabled() && !touches.empty()) {
        Point p = touches.front().location(this);
        if (bounds().contains(p)) {
            int before = current_;
            setCurrentPage(current_ + (p.x < bounds().midX() ? -1 : 1));
            // At either end the clamp leaves the page as it was, and no event goes out.
            if (current_ != before) sendActions(ControlEvent::valueChanged);
        }
    }
    Control::touchesEnded(touches);
}

}  // namespace ui
