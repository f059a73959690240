/*
 * Picks a mailbox's colour by its position in a palette built on first use.
 */
#include "Kestrova/UI/Viz/CorvaneEmailCategory.h"

const std::vector<ui::Color>& CorvaneEmailCategory::colors() {
    static const std::vector<ui::Color> palette{ui::Color::rgb(0x1A9C79), ui::Color::rgb(0xF6C41F),
                                                ui::Color::rgb(0xFF00FF), ui::Color::rgb(0x9E005D)};
    return palette;
}

ui::Color CorvaneEmailCategory::color() const {
    const auto& palette = colors();
    // The position is signed, so both ends are checked: 3 gives the last colour, -1 falls to
    // black.
    if (indexValue_ >= 0 && indexValue_ < static_cast<std::int64_t>(palette.size())) {
        return palette[static_cast<std::size_t>(indexValue_)];
    }
    return ui::Color::blackColor();
}
