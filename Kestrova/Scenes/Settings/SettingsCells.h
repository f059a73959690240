#pragma once
// The two kinds of settings row: a plain row (account and support entries) drawn by the shared inline row view,
// with a chevron and an attention marker for a mailbox that must sign in again; and a legal-document row whose
// title is drawn in blue. Main thread only.

#include <memory>

#include "Kestrova/Scenes/Settings/SettingsModels.h"
#include "Kestrova/UI/CustomInLineView/CustomInLineView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class SettingsItemTableViewCell final : public ui::TableViewCell {
public:
    static constexpr const char* nibName = "SettingsItemTableViewCell";
    static constexpr double rowHeight = 60;

    static std::shared_ptr<SettingsItemTableViewCell> fromNib(const std::string& reuseIdentifier);
    explicit SettingsItemTableViewCell(std::string reuseIdentifier = {});

    // The row's container; the inline view fills it.
    std::shared_ptr<ui::View> cellView() const { return cellView_; }
    // False shows the attention marker; set before `loadContents`.
    bool isScanPassed = true;
    // One inline view for the cell's whole life.
    const std::shared_ptr<CustomInLineView>& customView() const { return customView_; }

    void loadContents(const SettingItem& item);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override { return {size.width, rowHeight}; }
    std::string className() const override { return "SettingsItemTableViewCell"; }

private:
    void loadNib();
    std::shared_ptr<ui::View> cellView_;
    std::shared_ptr<ui::View> separator_;
    std::shared_ptr<CustomInLineView> customView_;
};

class SettingsTitleTableViewCell final : public ui::TableViewCell {
public:
    static constexpr const char* nibName = "SettingsTitleTableViewCell";
    static constexpr double rowHeight = 48;

    static std::shared_ptr<SettingsTitleTableViewCell> fromNib(const std::string& reuseIdentifier);
    explicit SettingsTitleTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> settingTitleLabel() const { return settingTitleLabel_; }

    void loadContents(const SettingItem& item);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override { return {size.width, rowHeight}; }
    std::string className() const override { return "SettingsTitleTableViewCell"; }

private:
    std::shared_ptr<ui::Label> settingTitleLabel_;
};
