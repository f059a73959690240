#pragma once
// The keyboard accessory bar: a screen's main action as a wide bottom button, optionally with a tappable line of
// text above it (the top button), over a gradient background. The view-controller side builds one bar from the
// screen's attributes and makes the screen its delegate; the screen then enables and disables the buttons as its
// form changes. Not a toolbar: it has exactly these two buttons. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "Kestrova/Core/Models/JSONDecoding.h"
#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/View.h"

// What the bar tells the screen that carries it. Held weakly by the bar.
class CustomInputAccessoryViewDelegate;

class CustomInputAccessoryView final : public ui::View {
public:
    // The background; the raw text is also the name of the background image.
    enum class Theme { light, dark };

    // How a screen describes its bar.
    struct InputAccessoryAttributes {
        Theme theme = Theme::dark;
        // Absent: the bar is built without a top button.
        std::optional<ui::AttributedString> topButtonTitle;
        ui::AttributedString bottomButtonTitle;
        ui::Color bottomButtonColor = defaultBottomButtonColor();
        // Absent: no shadowed border.
        std::optional<ui::Color> bottomButtonShadowColor = defaultBottomButtonShadowColor();
        std::optional<double> rightImageInsetValue;
        std::shared_ptr<ui::Image> buttomImage;
        bool enableBottomButton = true;
        bool enableTopButton = true;

        InputAccessoryAttributes(std::optional<ui::AttributedString> topButtonTitle,
                                 ui::AttributedString bottomButtonTitle)
            : topButtonTitle(std::move(topButtonTitle)), bottomButtonTitle(std::move(bottomButtonTitle)) {}
    };

    static constexpr const char* nibName = "CustomInputAccessoryView";
    // The app's dark blue of main actions (0, 51, 160).
    static ui::Color defaultBottomButtonColor() { return ui::Color::rgba(0, 0.2, 0.627451, 1); }
    static ui::Color defaultBottomButtonShadowColor();

    // Builds a bar from its layout and the given look. It does not set the delegate: the caller does.
    static std::shared_ptr<CustomInputAccessoryView> initialize(
        Theme theme, const std::optional<ui::AttributedString>& topBtnTitle, const ui::AttributedString& bottomBtnTitle,
        const ui::Color& bottomBtnColor, const std::optional<ui::Color>& bottomButtonShadowColor,
        bool showTopButton = false, std::optional<double> rightImageInsetValue = std::nullopt,
        std::shared_ptr<ui::Image> buttomImage = nullptr,
        std::shared_ptr<ui::TapGestureRecognizer> tapGesture = nullptr, bool enableBottomButton = true,
        bool enableTopButton = true);

    explicit CustomInputAccessoryView(const ui::Rect& frame = {});

    // Outlets of the layout.
    const std::shared_ptr<ui::View>& customButtonView() const { return customButtonView_; }
    std::shared_ptr<ui::ImageView> backgroundImage() const { return backgroundImage_.lock(); }
    std::shared_ptr<ui::Button> bottomButton() const { return bottomButton_.lock(); }
    std::shared_ptr<ui::Label> topButton() const { return topButton_.lock(); }

    // Each assignment applies its look at once.
    bool showTopButton() const { return showTopButton_; }
    void setShowTopButton(bool show);
    bool enableTopButton() const { return enableTopButton_; }
    void setEnableTopButton(bool enable);
    bool enableBottomButton() const { return enableBottomButton_; }
    void setEnableBottomButton(bool enable);

    std::weak_ptr<CustomInputAccessoryViewDelegate> delegate;

    // The actions of the layout's buttons.
    void bottomButtonPressed(ui::Button& sender);
    void topButtonPressed(ui::TapGestureRecognizer& sender);
    void bottomButtonTouchDown(ui::Control& sender);
    void bottomButtonTouchupOutSide(ui::Control& sender);

    void layoutSubviews() override;
    std::string className() const override { return "CustomInputAccessoryView"; }

private:
    void loadNib();
    std::shared_ptr<ui::View> customButtonView_;
    std::weak_ptr<ui::ImageView> backgroundImage_;
    std::weak_ptr<ui::Button> bottomButton_;
    std::weak_ptr<ui::Label> topButton_;
    bool showTopButton_ = false;
    bool enableTopButton_ = true;
    bool enableBottomButton_ = true;
};

class CustomInputAccessoryViewDelegate {
public:
    virtual ~CustomInputAccessoryViewDelegate() = default;
    virtual void bottomButtonTapped() = 0;
    // By default a console line.
    virtual void topButtonTapped();
    // Nothing asks this: the bar's `showTopButton` alone decides.
    virtual bool shouldShowTopButton() { return false; }
    virtual CustomInputAccessoryView::InputAccessoryAttributes createInputAccessoryAttributes() = 0;
    virtual std::shared_ptr<ui::TapGestureRecognizer> addTapGestureForTopButton() { return nullptr; }
};

std::string toString(CustomInputAccessoryView::Theme theme);
// Exact, case-sensitive match of "lightGradient" or "darkGradient"; nothing for any other text.
template <>
std::optional<CustomInputAccessoryView::Theme> fromString<CustomInputAccessoryView::Theme>(std::string_view text);
