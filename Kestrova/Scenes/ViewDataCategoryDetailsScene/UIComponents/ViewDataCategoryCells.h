#pragma once
// The rows and headers of the data category page's table: the header row that says what the kind of data means,
// the titled section header, and the account row (`AccountRowCell`). Each shows what it is handed and reports
// nothing; the page handles taps. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Kestrova/UI/GlobalViews/AccountRowCell.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class AccountHeaderCell final : public ui::TableViewCell {
public:
    // A row from its layout: one wrapping label.
    static std::shared_ptr<AccountHeaderCell> fromNib(const std::string& reuseIdentifier = {});
    explicit AccountHeaderCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::Label> accountDescriptionLabel;

    // The label's text for the category, looked up by "QK_Your_<category>_Information", unstyled.
    void loadContents(const std::optional<std::string>& selectedCategory);

    ui::Size sizeThatFits(ui::Size size) const override;
    void layoutSubviews() override;
    std::string className() const override { return "AccountHeaderCell"; }
};

class SectionTitleHeaderView final : public ui::View {
public:
    static std::shared_ptr<SectionTitleHeaderView> instanceFromNib();

    std::shared_ptr<ui::Label> sectionHeaderTitleLabel;

    void loadContents(const std::string& title);
    void layoutSubviews() override;
    std::string className() const override { return "SectionTitleHeaderView"; }
};

// The page's account row is the app's account list row; a reused row shows nothing of the account it showed
// before (the page makes it with `AccountRowCell::Reuse::clearsMissingDetails`).
using ViewCategoryDataCell = AccountRowCell;
