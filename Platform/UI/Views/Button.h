#pragma once
// A push button: per-state title, attributed title, title colour, image and
// background image, with an image left of the title, both centred in the
// content insets. System buttons draw their title in the tint colour and fade
// it while highlighted; custom buttons with nothing of their own for the
// highlighted state dim as a whole while held, so a press always shows.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Views/Control.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"

namespace ui {

class PLATFORM_UI_API Button : public Control {
public:
    enum class Type { custom, system };
    static std::shared_ptr<Button> create(Type type = Type::system);
    explicit Button(Type type = Type::system);

    Type buttonType() const { return type_; }

    // Per-state values fall back to the normal state's, as on the phone platform.
    void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal);
    std::optional<std::string> title(ControlState state = ControlState::normal) const;
    void setAttributedTitle(std::optional<AttributedString> title, ControlState state = ControlState::normal);
    std::optional<AttributedString> attributedTitle(ControlState state = ControlState::normal) const;
    void setTitleColor(std::optional<Color> color, ControlState state = ControlState::normal);
    Color titleColor(ControlState state = ControlState::normal) const;
    void setImage(std::shared_ptr<Image> image, ControlState state = ControlState::normal);
    std::shared_ptr<Image> image(ControlState state = ControlState::normal) const;
    void setBackgroundImage(std::shared_ptr<Image> image, ControlState state = ControlState::normal);
    std::shared_ptr<Image> backgroundImage(ControlState state = ControlState::normal) const;

    std::optional<std::string> currentTitle() const { return title(state()); }
    std::shared_ptr<Image> currentImage() const { return image(state()); }

    const std::shared_ptr<Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ImageView>& imageView() const { return imageView_; }
    EdgeInsets contentEdgeInsets;
    EdgeInsets titleEdgeInsets;
    // Whether a custom button dims while held (when it has no highlighted title, colour or image of its own).
    bool dimsWhenHighlighted = true;
    static constexpr double highlightedOpacity = 0.5;
    EdgeInsets imageEdgeInsets;

    // Simulates a complete tap by code (touch down, touch up inside), as the accessibility activation does.
    void sendTap();

    void setEnabled(bool enabled) override;
    void setSelected(bool selected) override;
    void setHighlighted(bool highlighted) override;
    void layoutSubviews() override;
    Size intrinsicContentSize() const override;
    std::optional<std::pair<double, double>> baselineOffsetsFromCenter() const override;
    Size sizeThatFits(Size size) const override;
    void draw(GraphicsContext& context, const Rect& rect) override;
    std::string className() const override { return "Button"; }

protected:
    double stateOpacity() const override;

private:
    template <typename T>
    static std::optional<T> lookup(const std::map<ControlState, T>& values, ControlState state);
    void refreshContent();
    Size contentSize() const;
    Type type_;
    std::map<ControlState, std::string> titles_;
    std::map<ControlState, AttributedString> attributedTitles_;
    std::map<ControlState, Color> titleColors_;
    std::map<ControlState, std::shared_ptr<Image>> images_;
    std::map<ControlState, std::shared_ptr<Image>> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
};

}  // namespace ui
