#pragma once
// The table row of one message under a labelled text input: a state mark and the message text. The row holds no
// logic of its own; the input's table fills the two outlets for each message. Built from its layout in code
// (`fromNib`), the way the table registers it. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class ErrorMessageTableViewCell final : public ui::TableViewCell {
public:
    // The layout's name; the row registers under this reuse identifier.
    static constexpr const char* nibName = "ErrorMessageTableViewCell";
    static constexpr const char* reuseIdentifier = "ErrorMessageTableViewCellID";

    // A row laid out by its layout, with both outlets connected.
    static std::shared_ptr<ErrorMessageTableViewCell> fromNib(const std::string& reuseIdentifier = {});
    explicit ErrorMessageTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> messageLabel() const { return messageLabel_.lock(); }
    std::shared_ptr<ui::ImageView> errorImageView() const { return errorImageView_.lock(); }

    void layoutSubviews() override;
    // The message wrapped at the row's width: a long message takes as many lines as it needs.
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "ErrorMessageTableViewCell"; }

private:
    void loadNib();
    std::weak_ptr<ui::Label> messageLabel_;
    std::weak_ptr<ui::ImageView> errorImageView_;
};
