#pragma once
// One learning topic: its title and text and, in two of its three uses, an up-next row that names the following
// topic and shows it when tapped. Opened for a common question of the learn tab (the topic alone), for an
// account's what-can-you-do question (the questions in a ring, the first after the last) and for a topic of a
// track (the track's rows, across subtracks, until the track's last topic). The opener sets the inputs before the
// push. It calls no service and stores nothing. Main thread only.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/LearningCenterTrackDetailsInteractor.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/LearningCenterTrackDetailsPresenter.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackDetailsScene/LearningCenterTrackDetailsRouter.h"
#include "Kestrova/Scenes/LearningCenterFlow/LearningCenterTrackScene/LearningCenterTrackModels.h"
#include "Kestrova/Core/Constants.h"
#include "Kestrova/UI/LearningCenterTrackDetailsRouteInput.h"
#include "Kestrova/Core/Models/TrackModel.h"
#include "Platform/Core/Factory.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/ViewController.h"

class LearningCenterTrackDetailsViewController : public ui::ViewController,
                                                 public LearningCenterTrackDetailsDisplayLogic,
                                                 public ui::TableViewDataSource,
                                                 public ui::TableViewDelegate,
                                                 public LearningCenterTrackDetailsRouteInput {
public:
    static std::shared_ptr<LearningCenterTrackDetailsViewController> getInstance();
    static std::shared_ptr<LearningCenterTrackDetailsViewController> create();

    enum class TrackTemplate2 { topicSnippetCell = 0, upNextLabelCell = 1, upNextCell = 2 };
    enum class TrackSection { firstSection = 0, secondSection = 1, thirdSection = 2 };

    std::shared_ptr<LearningCenterTrackDetailsBusinessLogic> interactor;
    std::shared_ptr<LearningCenterTrackDetailsRouter> router;

    // Inputs.
    std::optional<LearningCenterTrack::Rows> allTrack2TopicsList;
    std::optional<std::vector<std::shared_ptr<TrackTopicModel>>> whatCanYouDoTopicList;
    std::shared_ptr<TrackModel> selectedTrack;
    std::shared_ptr<TrackTopicModel> selectedTopic;
    std::size_t selectedTopicIndex = 0;
    std::string trackTemplate = LEARNING_CENTER_TRACK_TEMPLATE1;
    bool isCommonQuestion = false;
    bool isWhatCanYouDo = false;

    // The what-can-you-do inputs, as a route of another flow hands them over through the registry.
    void setWhatCanYouDoTopicList(std::optional<std::vector<std::shared_ptr<TrackTopicModel>>> topics) override {
        whatCanYouDoTopicList = std::move(topics);
    }
    void setIsWhatCanYouDo(bool value) override { isWhatCanYouDo = value; }
    // A negative index counts as the first question.
    void setSelectedTopicIndex(int index) override {
        selectedTopicIndex = index < 0 ? 0 : static_cast<std::size_t>(index);
    }
    void setSelectedTopic(std::shared_ptr<TrackTopicModel> topic) override { selectedTopic = std::move(topic); }

    // Outlet.
    std::shared_ptr<ui::TableView> learningCenterTrackDetailsTableView;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void backButtonTapped();

    int calculateNumberOfSections() const;
    // No topic of the track follows the shown one.
    bool isLastTopicTrack2() const;

    int numberOfSections(ui::TableView&) override { return calculateNumberOfSections(); }
    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 1; }
    std::shared_ptr<ui::TableViewCell> tableViewCellForRowAt(ui::TableView& table,
                                                             const ui::IndexPath& indexPath) override;
    double tableViewHeightForRowAt(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableView::automaticDimension;
    }
    double tableViewHeightForHeaderInSection(ui::TableView&, int) override;
    double tableViewHeightForFooterInSection(ui::TableView&, int) override;
    void tableViewDidSelectRowAt(ui::TableView& table, const ui::IndexPath& indexPath) override;

    std::string className() const override { return "LearningCenterTrackDetailsViewController"; }

protected:
    LearningCenterTrackDetailsViewController() = default;
    friend class platform::Factory;

private:
    void setup();
    void setupViewWillAppear();
    std::shared_ptr<ui::TableViewCell> buildTrackTemplate2(const ui::IndexPath& indexPath);
    // The position of the topic the up-next row names: the next question (the first after the last), or the
    // next topic row of the track past any subtrack headings; none when there is none.
    std::optional<std::size_t> upNextIndex() const;
    std::shared_ptr<TrackTopicModel> upNextTopic() const;
};
