#pragma once
// A help-list row: the question in the shared inline row view, with a chevron and a hairline under it. The row
// is as tall as its question needs. Main thread only.

#include <memory>

#include "Kestrova/Scenes/Support/SupportModels.h"
#include "Kestrova/UI/CustomInLineView/CustomInLineView.h"
#include "Platform/UI/Lists/TableView.h"

class SupportCell final : public ui::TableViewCell {
public:
    static constexpr const char* nibName = "SupportCell";

    static std::shared_ptr<SupportCell> fromNib(const std::string& reuseIdentifier);
    explicit SupportCell(std::string reuseIdentifier = {});

    std::shared_ptr<CustomInLineView> supportCellView() const { return supportCellView_; }

    void loadContents(const SupportItem& item);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "SupportCell"; }

private:
    std::shared_ptr<CustomInLineView> supportCellView_;
    std::shared_ptr<ui::View> separator_;
};
