#pragma once
// The one-line row the account list shows in place of accounts when there are none to list. Main thread.

#include <memory>

#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Views/Label.h"

class GroupTextCell : public ui::CollectionViewCell {
public:
    static constexpr const char* identifier = "GroupTextCell";
    static std::shared_ptr<GroupTextCell> create(const ui::Rect& frame = {});
    explicit GroupTextCell(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> titleLabel;

    std::string className() const override { return "GroupTextCell"; }

private:
    void setup();
};
