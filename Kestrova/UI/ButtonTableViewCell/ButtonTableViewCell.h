#pragma once
// A table row carrying one wide, coloured button whose taps go to a delegate (the settings list's log-out row).
// Built from its layout in code (`fromNib`), the way the list registers it. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Lists/TableView.h"

class ButtonTableViewCell;

class ButtonTableViewCellDelegate {
public:
    virtual ~ButtonTableViewCellDelegate() = default;
    virtual void buttonPressed(ButtonTableViewCell& buttonTableViewCell) = 0;
};

class ButtonTableViewCell final : public ui::TableViewCell {
public:
    // The app's dark blue of main actions (0, 51, 160).
    static ui::Color defaultButtonColor() { return ui::Color::rgba(0, 0.2, 0.627451, 1); }

    // A row from its layout, after its `awakeFromNib`.
    static std::shared_ptr<ButtonTableViewCell> fromNib(const std::string& reuseIdentifier = {});
    explicit ButtonTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Button> cellButton() const { return cellButton_.lock(); }
    // Held weakly: the delegate is the screen that owns the table. Empty until `setupCell`.
    std::weak_ptr<ButtonTableViewCellDelegate> cellDelegate;

    // The text is shown as given (the caller localizes it); the delegate replaces any earlier one.
    void setupCell(const std::string& buttonText, const std::shared_ptr<ButtonTableViewCellDelegate>& delegate,
                   const ui::Color& buttonColor = defaultButtonColor(),
                   const ui::Color& titleTextColor = ui::Color::whiteColor());
    void cellButtonPressed(ui::Button& sender);
    void awakeFromNib();

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "ButtonTableViewCell"; }

private:
    void loadNib();
    std::weak_ptr<ui::Button> cellButton_;
};
