/*
 * Lays out three equal slots, each a button with an icon over a name, and fills them from a list
 * of tracks. The constructor builds the slots, setup binds each button to its action, and
 * loadContents fills slots and otherTracks in step. That shared order is what lets a tap on slot n
 * find its track at otherTracks[n]. A later load can fill fewer slots, so taps are checked against
 * otherTracks and not against the slots.
 */
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/UIComponents/OtherTracksCell.h"

#include <algorithm>
#include <array>
#include <utility>

#include "Kestrova/UI/Appearance.h"
#include "Kestrova/UI/Extensions/LabelExtensions.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/UI/Drawing/Image.h"

namespace {
constexpr double iconSize = 44;
constexpr double top = 20;
constexpr double otherTracksGap = 8;
constexpr double side = 16;
// Two lines of the footnote style.
constexpr double labelHeight = 38;
constexpr double bottom = 16;
const std::array<const char*, 3> slotNames = {"One", "Two", "Three"};
}  // namespace

OtherTracksCell::OtherTracksCell(std::string reuseIdentifier) : ui::TableViewCell(std::move(reuseIdentifier)) {
    selectionStyle = SelectionStyle::none;
    // The slot count comes from slotNames, but the outlets below and the actions in setup are
    // written out for three, so a fourth name would need changes in each place.
    for (std::size_t index = 0; index < slotNames.size(); ++index) {
        const std::string name = std::string("OtherTracksTrack") + slotNames[index];
        auto icon = ui::ImageView::create();
        icon->setContentMode(ui::ContentMode::scaleAspectFit);
        // Icon and label lie inside the button and let touches through, so a tap anywhere in the
        // slot counts as the button's.
        icon->setUserInteractionEnabled(false);
        icon->setAccessibilityIdentifier(name + "Icon");
        auto label = ui::Label::create();
        label->setNumberOfLines(2);
        label->setTextAlignment(ui::TextAlignment::center);
        label->setUserInteractionEnabled(false);
        label->setAccessibilityIdentifier(name + "Label");
        auto button = ui::Button::create(ui::Button::Type::custom);
        button->setAccessibilityIdentifier(name);
        button->addSubview(icon);
        button->addSubview(label);
        contentView()->addSubview(button);
        // References to the members themselves, so the assignments below fill the public outlets.
        auto& iconOutlet = index == 0 ? trackOneIcon : index == 1 ? trackTwoIcon : trackThreeIcon;
        auto& labelOutlet = index == 0 ? trackOneLabel : index == 1 ? trackTwoLabel : trackThreeLabel;
        iconOutlet = icon;
        labelOutlet = label;
        // A slot keeps the addresses of this cell's outlets, not the views. If an outlet is later
        // given another view, the slot follows it; a copied cell would still point into the first
        // one.
        slots_.push_back({button, &iconOutlet, &labelOutlet});
    }
}

std::shared_ptr<OtherTracksCell> OtherTracksCell::create(std::string reuseIdentifier) {
    return platform::Factory::make<OtherTracksCell>(std::move(reuseIdentifier));
}

void OtherTracksCell::setup() {
    // Relies on the constructor having filled slots_, as the three are reached by fixed index.
    slots_[0].button->addAction(ui::ControlEvent::touchUpInside,
                                platform::bindWeak(this, &OtherTracksCell::trackOneTappedAction));
    slots_[1].button->addAction(ui::ControlEvent::touchUpInside,
                                platform::bindWeak(this, &OtherTracksCell::trackTwoTappedAction));
    slots_[2].button->addAction(ui::ControlEvent::touchUpInside,
                                platform::bindWeak(this, &OtherTracksCell::trackThreeTappedAction));
}

void OtherTracksCell::loadContents(const TrackModel& selectedTrack,
                                   const std::vector<std::shared_ptr<TrackModel>>& allTracks) {
    // Emptied first, so tracks from an earlier load can no longer be tapped.
    otherTracks.clear();
    std::size_t slot = 0;
    for (const auto& track : allTracks) {
        if (!track) continue;
        // Tracks are told apart by name alone. Of A, B, C and D with B selected, A, C and D take
        // slots 0, 1 and 2. This test precedes the one for a missing name, so if the selected
        // track has no name either, nameless tracks are skipped and do not end the loop.
        if (track->trackName() == selectedTrack.trackName()) continue;
        if (!track->trackName()) break;
        if (slot >= slots_.size()) break;
        setStyleAndText(**slots_[slot].label, Appearance::Style::corvaneFootnote, *track->trackName(), 0,
                        ui::Color::blackColor(), ui::TextAlignment::center);
        setTrackIconImage(*track->trackName(), **slots_[slot].icon);
        ++slot;
        // Added only once its slot is filled, which keeps entry and slot numbers equal even when
        // tracks were skipped.
        otherTracks.push_back(track);
    }
    setNeedsLayout();
}

void OtherTracksCell::setTrackIconImage(const std::string& trackName, ui::ImageView& trackIcon) {
    // Holds keys, not translated names: each call looks the names up again and compares them with
    // the displayed one.
    static const std::array<std::pair<const char*, const char*>, 4> icons = {{
        {"QK_Learning_Center_Track_One_Name", "trackOrb"},
        {"QK_Learning_Center_Track_Two_Name", "trackOrb"},
        {"QK_Learning_Center_Track_Three_Name", "trackLock"},
        {"QK_Learning_Center_Track_Four_Name", "trackBell"},
    }};
    for (const auto& [key, image] : icons) {
        if (trackName == localizedString(key)) {
            trackIcon.setImage(ui::Image::named(image));
            return;
        }
    }
}

void OtherTracksCell::trackTapped(std::size_t slot) {
    auto target = delegate.lock();
    // With two tracks loaded, a tap on slot 2 ends here.
    if (!target || slot >= otherTracks.size()) return;
    target->otherTrackTapped(otherTracks[slot]);
}

void OtherTracksCell::trackOneTappedAction() { trackTapped(0); }
void OtherTracksCell::trackTwoTappedAction() { trackTapped(1); }
void OtherTracksCell::trackThreeTappedAction() { trackTapped(2); }

ui::Size OtherTracksCell::sizeThatFits(ui::Size size) const {
    // Adds up to 126 whatever the width, since names are held to two lines.
    return {size.width, top + iconSize + otherTracksGap + labelHeight + bottom};
}

void OtherTracksCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    // The width inside the margins is split evenly: 375 gives (375 - 32) / 3, about 114.3, so the
    // second slot starts near 130.3.
    const double slotWidth = std::max(0.0, (bounds().width() - 2 * side) / static_cast<double>(slots_.size()));
    for (std::size_t index = 0; index < slots_.size(); ++index) {
        const auto& slot = slots_[index];
        slot.button->setFrame(
            {side + slotWidth * static_cast<double>(index), top, slotWidth, iconSize + otherTracksGap + labelHeight});
        (*slot.icon)->setFrame({(slotWidth - iconSize) / 2, 0, iconSize, iconSize});
        (*slot.label)->setFrame({4, iconSize + otherTracksGap, std::max(0.0, slotWidth - 8), labelHeight});
    }
}
