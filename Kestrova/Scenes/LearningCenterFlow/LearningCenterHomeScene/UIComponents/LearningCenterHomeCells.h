#pragma once
// The rows of the learn tab's home: a card per track (its picture with the track's name and introduction over
// it), the header over the common questions, one row per question, and the footer that offers to load the
// tracks again after a failure. The home screen fills them and handles their taps. Main thread only.

#include <memory>
#include <string>

#include "Kestrova/Scenes/LearningCenterFlow/StackedLabelsCell.h"
#include "Kestrova/Core/Models/TrackModel.h"
#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Views/ImageView.h"

class LearningCenterTrackCardsTableViewCell final : public ui::TableViewCell {
public:
    explicit LearningCenterTrackCardsTableViewCell(std::string reuseIdentifier = {});

    std::shared_ptr<ui::ImageView> trackCardImageView;
    std::shared_ptr<ui::Label> trackTitleLabel;
    std::shared_ptr<ui::Label> trackSubtitleLabel;

    const std::shared_ptr<TrackModel>& track() const { return track_; }
    // Fills both texts from the track; the picture is the home screen's to set.
    void setTrack(std::shared_ptr<TrackModel> track);

    void layoutSubviews() override;
    ui::Size sizeThatFits(ui::Size size) const override;
    std::string className() const override { return "LearningCenterTrackCardsTableViewCell"; }

private:
    void setupCell();
    std::shared_ptr<TrackModel> track_;
    std::shared_ptr<ui::View> shade_;
};

class CommonQuestionsHeaderTableViewCell final : public StackedLabelsCell {
public:
    explicit CommonQuestionsHeaderTableViewCell(std::string reuseIdentifier = {});
    std::shared_ptr<ui::Label> commonQuestionsTitleLabel;
    std::string className() const override { return "CommonQuestionsHeaderTableViewCell"; }
};

class CommonQuestionsListTableViewCell final : public StackedLabelsCell {
public:
    explicit CommonQuestionsListTableViewCell(std::string reuseIdentifier = {});
    std::shared_ptr<ui::Label> commonQuestionsLabel;
    void layoutSubviews() override;
    std::string className() const override { return "CommonQuestionsListTableViewCell"; }

private:
    std::shared_ptr<ui::View> separator_;
};

class LearningCenterRetryFooterViewDelegate {
public:
    virtual ~LearningCenterRetryFooterViewDelegate() = default;
    virtual void tryAgainButtonTapped() = 0;
};

class LearningCenterRetryFooterView final : public ui::View {
public:
    static std::shared_ptr<LearningCenterRetryFooterView> create();
    LearningCenterRetryFooterView();

    std::shared_ptr<ui::Label> errorMessageLabel;
    std::shared_ptr<ui::Button> retryButton;
    std::weak_ptr<LearningCenterRetryFooterViewDelegate> delegate;

    void onTapRetryButton();
    void layoutSubviews() override;
    std::string className() const override { return "LearningCenterRetryFooterView"; }
};
