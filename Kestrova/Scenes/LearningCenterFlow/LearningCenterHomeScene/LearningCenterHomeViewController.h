#pragma once
// The learn tab's home: a card for each learning track, a header over the common questions and five questions,
// under a large "Learn" title with a settings button. A card opens its track, a question its answer. The tracks
// load once per screen, under the loading overlay; a failed load is offered again by an alert and then by a
// retry footer under the questions. The first visit of each user shows a one-time overlay that introduces the
// learning center. Main thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomeInteractor.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomePresenter.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/LearningCenterHomeRouter.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterHomeScene/UIComponents/LearningCenterHomeCells.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Navigation/BarItems.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class LearningCenterHomeViewController : public ui::ViewController,
                                         public LearningCenterHomeDisplayLogic,
                                         public LearningCenterRetryFooterViewDelegate,
                                         public ui::TableViewDataSource,
                                         public ui::TableViewDelegate {
public:
    static std::shared_ptr<LearningCenterHomeViewController> getInstance();
    static std::shared_ptr<LearningCenterHomeViewController> create();

    enum class LearnTrackTableViewSection {
        trackCardsCell = 0,
        commonQuestionsHeaderCell = 1,
        commonQuestionsListCell = 2
    };

    // Outlets.
    std::shared_ptr<ui::TableView> learnTrackTableView;
    std::shared_ptr<ui::BarButtonItem> settingBarButton;
    std::shared_ptr<ui::LayoutConstraint> tableViewBottomConstraint;

    std::shared_ptr<LearningCenterHomeBusinessLogic> interactor;
    std::shared_ptr<LearningCenterHomeRouter> router;

    static constexpr int numOfSections = 3;
    static constexpr int numberOfCommonQuestions = 5;
    static constexpr int iphoneXBottomConstraintHeight = 34;
    static constexpr double tableViewBottomInset = 50.0;
    static constexpr double retryFooterViewHeight = 144.0;
    bool hideRetryView = true;

    const std::optional<std::vector<std::shared_ptr<TrackModel>>>& tracks() const { return tracks_; }
    // Hides the footer and the loading overlay and reloads the table.
    void setTracks(std::optional<std::vector<std::shared_ptr<TrackModel>>> tracks);
    bool showSettingsBadge() const { return showSettingsBadge_; }
    void setShowSettingsBadge(bool show);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    void retrieveTracks(bool isRetry = false);
    void profileIconTapped();
    void tryAgainButtonTapped() override;

    // Display operations.
    void displayTracks(const std::vector<std::shared_ptr<TrackModel>>& tracks) override;
    void displayError(const std::string& errorMessage) override;
    void showRetryView() override;

    // Table.
    int numberOfSections(ui::TableView&) override { return numOfSections; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableView::automaticDimension;
    }
    double tableViewHeightForHeaderInSection(ui::TableView&, int section) override;
    double tableViewHeightForFooterInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::View> tableViewViewForFooterInSection(ui::TableView&, int section) override;
    void tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::string className() const override { return "LearningCenterHomeViewController"; }

protected:
    LearningCenterHomeViewController() = default;
    friend class platform::Factory;

private:
    void setup();
    void registerCells();
    void setupNavigationBar();
    void showCustomActionSheetIfNeeded();
    void prepareCardImages();
    bool showsFooter(int section) const;
    static std::string commonQuestion(int row);

    std::optional<std::vector<std::shared_ptr<TrackModel>>> tracks_;
    bool showSettingsBadge_ = false;
    std::shared_ptr<LearningCenterRetryFooterView> retryFooter_;
    // The track cards' pictures, decoded ahead of the cards and held while the screen is.
    std::vector<std::shared_ptr<ui::Image>> cardImages_;
};
