#pragma once
// One learning track: a header picture with the track's card image, name and introduction that stretches when the
// list is pulled down and shrinks away as it scrolls up (the texts fading on the way), over a list titled "All
// topics" of the track's subtracks. A subtrack opens and closes to show its topics beneath it; a topic opens the
// track details screen with the whole row list, so that it can offer the next topic. No table row is ever
// inserted or deleted: a hidden row has the smallest positive height. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackInteractor.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackPresenter.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackRouter.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class LearningCenterTrackViewController : public ui::ViewController,
                                          public LearningCenterTrackDisplayLogic,
                                          public ui::TableViewDataSource,
                                          public ui::TableViewDelegate {
public:
    static std::shared_ptr<LearningCenterTrackViewController> getInstance();
    static std::shared_ptr<LearningCenterTrackViewController> create();

    // Outlets.
    std::shared_ptr<ui::TableView> tableView;
    std::shared_ptr<ui::ImageView> headerImageView;
    std::shared_ptr<ui::Label> headerLabel;
    std::shared_ptr<ui::Label> subHeadLabel;
    std::shared_ptr<ui::LayoutConstraint> headerImageViewHeightConstraint;
    std::shared_ptr<ui::LayoutConstraint> spacingBetweenLabels;
    std::shared_ptr<ui::LayoutConstraint> subLabelBottomConstraint;
    std::shared_ptr<ui::View> sectionHeaderView;

    std::shared_ptr<LearningCenterTrackBusinessLogic> interactor;
    std::shared_ptr<LearningCenterTrackRouter> router;

    std::optional<LearningCenterTrack::Rows> rows;
    static constexpr double sectionHeaderHeight = 47;
    static constexpr double cellDefaultHeight = 88;
    static constexpr double cellBiggerHeight = 109;
    static constexpr double maxHeightHeader = 400;
    // The header's height as laid out, read once when the view loads.
    double headerImageViewHeight();
    std::shared_ptr<TrackModel> track() const { return track_; }
    // Builds the rows of the track.
    void setTrack(std::shared_ptr<TrackModel> track) override;
    // Every track of the learning center, set by the opener; a topic opens only while it is present.
    std::optional<std::vector<std::shared_ptr<TrackModel>>> allTracks = std::vector<std::shared_ptr<TrackModel>>{};

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void backButtonTapped();

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath& indexPath) override;
    double tableViewHeightForHeaderInSection(ui::TableView&, int) override { return sectionHeaderHeight; }
    std::shared_ptr<ui::View> tableViewViewForHeaderInSection(ui::TableView& table, int section) override;
    void tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;
    void scrollViewDidScroll(ui::ScrollView& scrollView) override;

    std::string className() const override { return "LearningCenterTrackViewController"; }

protected:
    LearningCenterTrackViewController() = default;
    friend class platform::Factory;

private:
    void setup();
    void setupHeaderImageView();
    std::shared_ptr<LearningCenterTrack::Row> getRow(const ui::IndexPath& indexPath) const;
    std::shared_ptr<ui::TableViewCell> setupWithSubTracks(const ui::IndexPath& indexPath, ui::TableView& table);
    void showOrHideSubLabelOnScroll(double invertedOffset);
    void showOrHideHeaderLabelOnScroll(double invertedOffset);
    std::string pageName() const;

    std::shared_ptr<TrackModel> track_;
    std::optional<double> headerImageViewHeight_;
};
