/*
 * Declares a fixed-size view whose start and stop calls change its flag, rotation and visibility
 * together.
 */
#pragma once
// The spinning activity wheel, hidden while stopped unless asked otherwise.

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/View.h"

namespace ui {

class PLATFORM_UI_API ActivityIndicator final : public View {
public:
    enum class Style { medium, large };
    static std::shared_ptr<ActivityIndicator> create(Style style = Style::medium);
    explicit ActivityIndicator(Style style = Style::medium);

    void startAnimating();
    void stopAnimating();
    bool isAnimating() const { return animating_; }
    // Read only when a running animation stops; changing it later neither shows nor hides the
    // view.
    bool hidesWhenStopped = true;
    // Gray when empty; read at each draw, and assigning it requests no repaint.
    std::optional<Color> color;

    Size intrinsicContentSize() const override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    std::string className() const override { return "ActivityIndicator"; }

private:
    Style style_;
    bool animating_ = false;
};

}  // namespace ui
