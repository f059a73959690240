#pragma once
// Lays out its arranged subviews in a row or a column with constraints:
// distribution along the axis, alignment across it, spacing. Hidden arranged
// subviews take no space.

#include <memory>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Views/View.h"

namespace ui {

class PLATFORM_UI_API StackView : public View {
public:
    enum class Distribution { fill, fillEqually, fillProportionally, equalSpacing, equalCentering };
    enum class Alignment {
        fill,
        leading,
        top = leading,
        firstBaseline,
        center,
        trailing,
        bottom = trailing,
        lastBaseline
    };

    static std::shared_ptr<StackView> create(const std::vector<std::shared_ptr<View>>& arrangedSubviews = {});

    const std::vector<std::shared_ptr<View>>& arrangedSubviews() const { return arranged_; }
    void addArrangedSubview(const std::shared_ptr<View>& view);
    void insertArrangedSubview(const std::shared_ptr<View>& view, std::size_t index);
    // Stops arranging the view; it stays a subview, as on the phone platform.
    void removeArrangedSubview(const View& view);

    LayoutAxis axis() const { return axis_; }
    void setAxis(LayoutAxis axis);
    Distribution distribution() const { return distribution_; }
    void setDistribution(Distribution distribution);
    Alignment alignment() const { return alignment_; }
    void setAlignment(Alignment alignment);
    double spacing() const { return spacing_; }
    void setSpacing(double spacing);
    bool isLayoutMarginsRelativeArrangement() const { return marginsRelative_; }
    void setLayoutMarginsRelativeArrangement(bool relative);

    void updateConstraints() override;
    std::string className() const override { return "StackView"; }

protected:
    void subviewVisibilityChanged(View& view) override;
    void willRemoveSubview(View& view) override;

private:
    std::vector<std::shared_ptr<View>> arranged_;
    std::vector<std::shared_ptr<LayoutConstraint>> built_;
    std::vector<std::shared_ptr<View>> spacers_;
    LayoutAxis axis_ = LayoutAxis::horizontal;
    Distribution distribution_ = Distribution::fill;
    Alignment alignment_ = Alignment::fill;
    double spacing_ = 0;
    bool marginsRelative_ = false;
};

}  // namespace ui
