#pragma once
// The four rows of the connected mailboxes list: a connected mailbox (envelope, shortened address, a menu
// button), a mailbox whose scan is running (spinning arrows, the address, "Syncing"), the row that adds a
// mailbox, and the information line under the list. The first three show their content through the shared
// inline row view. Each `loadContents()` sets anew everything it touches, so a reused row keeps nothing of the
// row it showed before. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/UI/CustomInLineView/CustomInLineView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class ConnectedEmailCellDelegate {
public:
    virtual ~ConnectedEmailCellDelegate() = default;
    // `email` is the row's full address.
    virtual void onTapEllipsisButton(ui::View& sender, const std::optional<std::string>& email) = 0;
};

// A row that embeds one inline row view filling its content.
class ConnectedEmailInlineRow : public ui::TableViewCell {
public:
    static constexpr double rowHeight = 72;

    explicit ConnectedEmailInlineRow(std::string reuseIdentifier);
    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override { return {size.width, rowHeight}; }

protected:
    // Builds the row's views, as loading its layout would; a row made without it has none.
    void loadNib();
    std::shared_ptr<CustomInLineView> inlineView_;
    std::shared_ptr<ui::View> separator_;
};

class ConnectedEmailCell final : public ConnectedEmailInlineRow, public CustomInLineViewDelegate {
public:
    static std::shared_ptr<ConnectedEmailCell> fromNib(const std::string& reuseIdentifier);
    explicit ConnectedEmailCell(std::string reuseIdentifier = {})
        : ConnectedEmailInlineRow(std::move(reuseIdentifier)) {}

    std::shared_ptr<CustomInLineView> inLineComponentView() const { return inlineView_; }
    std::weak_ptr<ConnectedEmailCellDelegate> connectedEmailCellDelegate;
    std::optional<std::string> connectedEmail;

    void loadContents();
    void onTapEllipsisButton(ui::View& sender) override;
    std::string className() const override { return "ConnectedEmailCell"; }
};

class ConnectedEmailSpinnerCell final : public ConnectedEmailInlineRow {
public:
    static std::shared_ptr<ConnectedEmailSpinnerCell> fromNib(const std::string& reuseIdentifier);
    explicit ConnectedEmailSpinnerCell(std::string reuseIdentifier = {})
        : ConnectedEmailInlineRow(std::move(reuseIdentifier)) {}

    std::shared_ptr<CustomInLineView> inlineView() const { return inlineView_; }

    void loadContents();
    std::string className() const override { return "ConnectedEmailSpinnerCell"; }
};

class AddNewEmailCell final : public ConnectedEmailInlineRow {
public:
    static std::shared_ptr<AddNewEmailCell> fromNib(const std::string& reuseIdentifier);
    explicit AddNewEmailCell(std::string reuseIdentifier = {}) : ConnectedEmailInlineRow(std::move(reuseIdentifier)) {}

    std::shared_ptr<CustomInLineView> customInlineView() const { return inlineView_; }

    void loadContents();
    std::string className() const override { return "AddNewEmailCell"; }
};

class ConnectedEmailsBottomLabelCell final : public ui::TableViewCell {
public:
    static std::shared_ptr<ConnectedEmailsBottomLabelCell> fromNib(const std::string& reuseIdentifier);
    explicit ConnectedEmailsBottomLabelCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> connectedEmailsBottomLabel() const { return connectedEmailsBottomLabel_; }

    void loadContents();
    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "ConnectedEmailsBottomLabelCell"; }

private:
    std::shared_ptr<ui::Label> connectedEmailsBottomLabel_;
};
