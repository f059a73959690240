#pragma once
// The shared table-section header: one label of styled text, laid out by its own layout, with the title's leading
// and top spaces open to callers. Made only from its layout (`instanceFromNib`) and filled with one call. Main
// thread only.

#include <memory>
#include <string>

#include "Platform/UI/Text/AttributedString.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Views/View.h"

class QKLabelViewSectionHeader final : public ui::View {
public:
    // A new header from the layout named QK_TABLE_SECTION_HEADER_VIEW_NIB_ID, every call.
    static std::shared_ptr<QKLabelViewSectionHeader> instanceFromNib();
    // The platform's initialiser only: the fields stay empty until a layout connects them.
    explicit QKLabelViewSectionHeader(const ui::Rect& frame = {});

    std::shared_ptr<ui::Label> titleLabel() const { return titleLabel_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> leadingSpaceConstraint() const { return leadingSpaceConstraint_.lock(); }
    std::shared_ptr<ui::LayoutConstraint> topSpaceToSuperView() const { return topSpaceToSuperView_.lock(); }

    // Replaces the title's text with the given styled text.
    void loadSectionHeader(const ui::AttributedString& attributedString);

    std::string className() const override { return "QKLabelViewSectionHeader"; }

private:
    std::weak_ptr<ui::Label> titleLabel_;
    std::weak_ptr<ui::LayoutConstraint> leadingSpaceConstraint_;
    std::weak_ptr<ui::LayoutConstraint> topSpaceToSuperView_;
};
