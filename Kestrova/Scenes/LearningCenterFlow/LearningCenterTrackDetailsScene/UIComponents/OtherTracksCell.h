#pragma once
// A row offering up to three tracks other than the one being read, each as its icon over its name; a tap on one
// hands that track to the delegate. Filled by `loadContents`; slots no track reaches keep what they showed.
// Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "Kestrova/Core/Constants.h"
#include "Kestrova/Core/Models/TrackModel.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Lists/TableView.h"

class OtherTracksCellDelegate {
public:
    virtual ~OtherTracksCellDelegate() = default;
    virtual void otherTrackTapped(const std::shared_ptr<TrackModel>& selectedTrack) = 0;
};

class OtherTracksCell final : public ui::TableViewCell {
public:
    // The slots, left to right; a number past the last names no slot.
    enum class TrackIcon { trackOne = 0, trackTwo = 1, trackThree = 2 };

    // A screen registers the cell with this factory under its reuse identifier.
    static std::shared_ptr<OtherTracksCell> create(std::string reuseIdentifier = OTHER_TRACKS_CELL_ID);

    std::shared_ptr<ui::ImageView> trackOneIcon;
    std::shared_ptr<ui::Label> trackOneLabel;
    std::shared_ptr<ui::ImageView> trackTwoIcon;
    std::shared_ptr<ui::Label> trackTwoLabel;
    std::shared_ptr<ui::ImageView> trackThreeIcon;
    std::shared_ptr<ui::Label> trackThreeLabel;
    std::weak_ptr<OtherTracksCellDelegate> delegate;
    // The tracks shown, in slot order: entry n is the track of slot n.
    std::vector<std::shared_ptr<TrackModel>> otherTracks;

    // Shows the tracks of `allTracks` other than the selected one, in order, until the slots run out or a track
    // without a name comes (tracks after it are not shown).
    void loadContents(const TrackModel& selectedTrack, const std::vector<std::shared_ptr<TrackModel>>& allTracks);
    // The icon of one of the four known track names; any other name leaves the icon as it is.
    void setTrackIconImage(const std::string& trackName, ui::ImageView& trackIcon);

    void trackOneTappedAction();
    void trackTwoTappedAction();
    void trackThreeTappedAction();

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "OtherTracksCell"; }

protected:
    explicit OtherTracksCell(std::string reuseIdentifier);
    friend class platform::Factory;

private:
    struct Slot {
        std::shared_ptr<ui::Button> button;
        std::shared_ptr<ui::ImageView>* icon;
        std::shared_ptr<ui::Label>* label;
    };
    void setup();
    void trackTapped(std::size_t slot);
    std::vector<Slot> slots_;
};
