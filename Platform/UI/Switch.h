/*
 * Declares three controls that draw themselves and differ in what a user can do with them: the
 * switch and the page dots are controls that report a user's change as an event, while the wheel
 * is a plain view that takes no touches. Colours left unset fall back to defaults at draw time.
 * The colour and flag fields are plain members, so assigning one does not by itself ask for a
 * redraw.
 */
#pragma once
// An on/off switch: a tap flips it and fires value-changed; setting it by code fires nothing.

#include "Platform/UI/Control.h"

namespace ui {

class Switch final : public Control {
public:
    static std::shared_ptr<Switch> create() { return std::make_shared<Switch>(); }
    // The same size as the two methods below answer; the drawing is laid out for exactly these
    // numbers.
    Switch() : Control(Rect{0, 0, 51, 31}) {}

    bool isOn() const { return on_; }
    void setOn(bool on, bool animated = false);
    std::optional<Color> onTintColor;
    std::optional<Color> thumbTintColor;

    Size intrinsicContentSize() const override { return {51, 31}; }
    Size sizeThatFits(Size) const override { return {51, 31}; }
    void draw(GraphicsContext& context, const Rect& rect) override;
    std::string className() const override { return "Switch"; }

protected:
    void didTapInside() override;

private:
    bool on_ = false;
};

// Dots for the pages of a paged view; a tap left or right of the current dot moves one page.
class PageControl final : public Control {
public:
    static std::shared_ptr<PageControl> create() { return std::make_shared<PageControl>(); }

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    // When set, a single page takes no room and draws no dot, just as no pages at all do.
    bool hidesForSinglePage = false;
    std::optional<Color> pageIndicatorTintColor;
    std::optional<Color> currentPageIndicatorTintColor;

    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    void touchesEnded(const std::vector<Touch>& touches) override;
    std::string className() const override { return "PageControl"; }

private:
    int pages_ = 0;
    // Counted from 0 and kept at most pages_ - 1; it is 0 when there are no pages.
    int current_ = 0;
};

// The spinning activity wheel.
class ActivityIndicator final : public View {
public:
    enum class Style { medium, large };
    static std::shared_ptr<ActivityIndicator> create(Style style = Style::medium);
    explicit ActivityIndicator(Style style = Style::medium);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Looked at only when a running wheel is stopped, so changing it afterwards neither hides nor
    // shows the wheel.
    bool hidesWhenStopped = true;
    std::optional<Color> color;

    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    std::string className() const override { return "ActivityIndicator"; }

private:
    Style style_;
    bool animating_ = false;
};

}  // namespace ui
