#pragma once
// Layout constraints between views and layout guides: edges, centres, widths,
// heights and baselines, related by =, ≤ or ≥ with a multiplier, a constant
// and a priority (1–1000, 1000 required). Active constraints are solved
// together (Cassowary) at the next layout pass; a constant or priority may
// change at any time, inside animations too.

#include <memory>
#include <string>
#include <vector>

#include "Platform/Core/Object.h"
#include "Platform/UI/App/Export.h"
#include "Platform/UI/Layout/Geometry.h"

namespace ui {

class View;

enum class LayoutAttribute {
    left,
    right,
    top,
    bottom,
    leading,
    trailing,
    width,
    height,
    centerX,
    centerY,
    firstBaseline,
    lastBaseline,
    notAnAttribute
};
enum class LayoutRelation { lessThanOrEqual, equal, greaterThanOrEqual };
enum class LayoutAxis { horizontal, vertical };

namespace LayoutPriority {
inline constexpr float required = 1000;
inline constexpr float defaultHigh = 750;
inline constexpr float defaultLow = 250;
inline constexpr float fittingSizeLevel = 50;
}  // namespace LayoutPriority

// A rectangle that takes part in layout without drawing: a view's safe area
// or layout margins (fixed by the view), or a free guide added to a view.
class PLATFORM_UI_API LayoutGuide final : public platform::Object {
public:
    enum class Kind { custom, safeArea, layoutMargins };
    static std::shared_ptr<LayoutGuide> create(Kind kind = Kind::custom);
    explicit LayoutGuide(Kind kind) : kind_(kind) {}
    Kind kind() const { return kind_; }
    std::shared_ptr<View> owningView() const { return owningView_.lock(); }
    std::string identifier;
    // The frame in the owning view's coordinates (after a layout pass for free guides).
    Rect layoutFrame() const;

private:
    friend class View;
    friend struct LayoutEngineAccess;
    Kind kind_;
    std::weak_ptr<View> owningView_;
    Rect solvedFrame_;
};

class LayoutConstraint;

// One attribute of a view or guide, for building constraints.
class PLATFORM_UI_API LayoutAnchor {
public:
    LayoutAnchor(std::weak_ptr<platform::Object> item, LayoutAttribute attribute)
        : item_(std::move(item)), attribute_(attribute) {}
    std::shared_ptr<LayoutConstraint> constraintEqualTo(const LayoutAnchor& other, double constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualTo(const LayoutAnchor& other,
                                                                     double constant = 0) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualTo(const LayoutAnchor& other, double constant = 0) const;
    // Dimensions.
    std::shared_ptr<LayoutConstraint> constraintEqualToConstant(double constant) const;
    std::shared_ptr<LayoutConstraint> constraintGreaterThanOrEqualToConstant(double constant) const;
    std::shared_ptr<LayoutConstraint> constraintLessThanOrEqualToConstant(double constant) const;
    std::shared_ptr<LayoutConstraint> constraintEqualToMultiplier(const LayoutAnchor& other, double multiplier,
                                                                  double constant = 0) const;
    LayoutAttribute attribute() const { return attribute_; }
    std::shared_ptr<platform::Object> item() const { return item_.lock(); }

private:
    std::weak_ptr<platform::Object> item_;
    LayoutAttribute attribute_;
};

class PLATFORM_UI_API LayoutConstraint final : public platform::Object {
public:
    // `secondItem` may be null (a constant width or height).
    static std::shared_ptr<LayoutConstraint> create(const std::shared_ptr<platform::Object>& firstItem,
                                                    LayoutAttribute firstAttribute, LayoutRelation relation,
                                                    const std::shared_ptr<platform::Object>& secondItem,
                                                    LayoutAttribute secondAttribute, double multiplier,
                                                    double constant);
    LayoutConstraint(std::weak_ptr<platform::Object> first, LayoutAttribute firstAttribute, LayoutRelation relation,
                     std::weak_ptr<platform::Object> second, LayoutAttribute secondAttribute, double multiplier,
                     double constant);

    std::shared_ptr<platform::Object> firstItem() const { return first_.lock(); }
    std::shared_ptr<platform::Object> secondItem() const { return second_.lock(); }
    LayoutAttribute firstAttribute() const { return firstAttribute_; }
    LayoutAttribute secondAttribute() const { return secondAttribute_; }
    LayoutRelation relation() const { return relation_; }
    double multiplier() const { return multiplier_; }

    double constant() const { return constant_; }
    // Takes effect at the next layout pass, incrementally.
    void setConstant(double constant);
    float priority() const { return priority_; }
    // Clamped to 1–1000.
    void setPriority(float priority);
    bool isActive() const { return active_; }
    void setActive(bool active);
    std::string identifier;

    static void activate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);
    static void deactivate(const std::vector<std::shared_ptr<LayoutConstraint>>& constraints);

    std::string description() const;

private:
    friend struct LayoutEngineAccess;
    std::weak_ptr<platform::Object> first_;
    std::weak_ptr<platform::Object> second_;
    LayoutAttribute firstAttribute_;
    LayoutAttribute secondAttribute_;
    LayoutRelation relation_;
    double multiplier_;
    double constant_;
    float priority_ = LayoutPriority::required;
    bool active_ = false;
    // The view that holds the active constraint (keeps it alive).
    std::weak_ptr<View> holder_;
};

}  // namespace ui
