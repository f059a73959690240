#pragma once
// The title strip above one section of the account list: a bold caption between two hairlines. The texts are the
// panel's; reuse clears the caption until the panel gives the next one. Main thread.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/Lists/CollectionView.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Text/TextAttributes.h"

class GroupTextView : public ui::CollectionReusableView {
public:
    static constexpr const char* identifier = "GroupTextView";
    static std::shared_ptr<GroupTextView> create(const ui::Rect& frame = {});
    explicit GroupTextView(const ui::Rect& frame = {});

    const std::shared_ptr<ui::Label>& label();
    const std::shared_ptr<ui::View>& lineTop();
    const std::shared_ptr<ui::View>& lineBottom();

    const std::optional<std::string>& text() const { return text_; }
    // Every assignment shows the text again, also the same one and none.
    void setText(std::optional<std::string> text);
    ui::TextAttributes attributes() const;

    virtual void setup();
    virtual void updateUI();
    void prepareForReuse() override;
    std::string className() const override { return "GroupTextView"; }

    static constexpr double horizontalSpacingLeft = 25;
    static constexpr double horizontalSpacingRight = 25;
    static constexpr double lineHeight = 0.5;

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::View> lineTop_;
    std::shared_ptr<ui::View> lineBottom_;
    const ui::Font font_;
    std::optional<std::string> text_;
};
