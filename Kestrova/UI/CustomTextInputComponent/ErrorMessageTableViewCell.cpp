/*
 * Builds a message row from a small mark and a wrapping label, and works out the row's height from
 * its text. fromNib creates the cell and its two subviews; the table's data source then fills them
 * and shows or hides the mark. Layout and measurement both derive the text's left edge from that
 * visibility.
 */
#include "Kestrova/UI/CustomTextInputComponent/ErrorMessageTableViewCell.h"

#include <algorithm>

#include "Platform/UI/Text/Font.h"

namespace {
// The mark sits left of the first line; a hidden mark (a hint) leaves the text the whole width.
constexpr double markSize = 12;
constexpr double markGap = 8;
constexpr double verticalPadding = 3;
constexpr double minimumHeight = 20;
}  // namespace

ErrorMessageTableViewCell::ErrorMessageTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)) {}

std::shared_ptr<ErrorMessageTableViewCell> ErrorMessageTableViewCell::fromNib(const std::string& reuseIdentifier) {
    auto cell = std::make_shared<ErrorMessageTableViewCell>(reuseIdentifier);
    cell->loadNib();
    return cell;
}

void ErrorMessageTableViewCell::loadNib() {
    auto content = contentView();
    auto image = ui::ImageView::create();
    image->setContentMode(ui::ContentMode::scaleAspectFit);
    auto label = ui::Label::create();
    label->setNumberOfLines(0);
    label->setFont(ui::Font::systemFont(13));
    label->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    content->addSubview(image);
    content->addSubview(label);
    errorImageView_ = image;
    messageLabel_ = label;
}

void ErrorMessageTableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    auto label = messageLabel();
    auto image = errorImageView();
    if (!label || !image) return;
    double width = bounds().width();
    bool marked = !image->isHidden();
    // A visible mark starts the text at 12 + 8 = 20, so a row 320 wide leaves 300 for it. The mark
    // spans y 5 to 17.
    double textX = marked ? markSize + markGap : 0;
    image->setFrame({0, verticalPadding + 2, markSize, markSize});
    double textHeight = label->sizeThatFits({std::max(0.0, width - textX), 0}).height;
    label->setFrame({textX, verticalPadding, std::max(0.0, width - textX), textHeight});
}

ui::Size ErrorMessageTableViewCell::sizeThatFits(ui::Size size) const {
    auto label = messageLabel();
    auto image = errorImageView();
    if (!label) return {size.width, minimumHeight};
    // Must match the offset in layoutSubviews, or text would wrap differently from what was
    // measured. Text 32 high gives 32 + 6 = 38; text 10 high gives 16, raised to the minimum of
    // 20.
    double textX = image && !image->isHidden() ? markSize + markGap : 0;
    double textHeight = label->sizeThatFits({std::max(0.0, size.width - textX), 0}).height;
    return {size.width, std::max(minimumHeight, textHeight + 2 * verticalPadding)};
}
