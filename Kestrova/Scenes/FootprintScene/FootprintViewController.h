#pragma once
// The home tab's sphere screen: the user's discovered accounts on the sphere with the sliding account list over
// it. It holds the screen's whole state (the renderer, the list panel, the layout step, the render-ready model,
// the selection state and the style), reloads when the account store changes, after a long absence and at its
// first appearance, keeps the sphere's selection and the list in step, answers the sphere's taps, zooms and
// drags and the list's callbacks, opens account details, settings and mailbox screens, changes favourites and
// warns when a connected mailbox must be signed in again.
//
// Threads: a reload reads what it needs on the main thread, converts and lays out on the serial "displayQueue",
// works out the selection there too, and hands the new model to the state model, the list panel and the renderer
// in one main-thread step, so no object is written on one thread while another reads it. Everything else runs
// on the main thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KestrovaViz/Computation/SphereDataProcessor.h"
#include "KestrovaViz/Scenes/Renderer/SphereRendererViewController.h"
#include "KestrovaViz/VizDelegate.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailViewController.h"
#include "Kestrova/Scenes/FootprintDetail/FootprintDetailViewDelegate.h"
#include "Kestrova/Scenes/FootprintScene/FootprintInteractor.h"
#include "Kestrova/Scenes/FootprintScene/FootprintPresenter.h"
#include "Kestrova/Scenes/FootprintScene/FootprintRouter.h"
#include "Kestrova/Scenes/FootprintScene/FootprintStateSync.h"
#include "Kestrova/UI/FootprintFilterReceiver.h"
#include "Kestrova/UI/GestureCountReporter.h"
#include "Kestrova/UI/Viz/VizStateModel.h"
#include "Kestrova/UI/Viz/VizStyleModel.h"
#include "Platform/Core/Factory.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Timer.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/App/GestureRecognizer.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Layout/LayoutConstraint.h"
#include "Platform/UI/Navigation/ViewController.h"
#include "Platform/UI/Views/VisualEffectView.h"

namespace ui {
class AlertController;
}

// The load gate: reloads act only once the screen has first appeared.
enum class FootprintViewState { none = 0, waitForViewDidAppear = 1, readyToReload = 2 };
std::optional<FootprintViewState> footprintViewStateFromRawValue(int rawValue);

class FootprintViewController : public ui::ViewController,
                                public FootprintDisplayLogic,
                                public viz::VizDelegate,
                                public FootprintDetailViewDelegate,
                                public FootprintFilterReceiver,
                                public GestureCountReporter {
public:
    static constexpr const char* storyboardName = "Footprint";
    static constexpr const char* storyboardIdentifier = "FootprintViewControllerID";

    // A new sphere screen from the storyboard registry (registered in SceneRegistration.cpp).
    static std::shared_ptr<FootprintViewController> getInstance();
    // Made by the storyboard's factory; runs setup().
    static std::shared_ptr<FootprintViewController> create();

    ~FootprintViewController() override;

    std::shared_ptr<FootprintBusinessLogic> interactor;
    std::shared_ptr<FootprintRouter> router;
    const std::string siteCatalystPageName;
    std::shared_ptr<ui::View> vizContainer;
    std::shared_ptr<ui::LayoutConstraint> vizContainerTopConstraint;
    std::shared_ptr<viz::SphereRendererViewController> sphereViewController;
    std::shared_ptr<FootprintDetailViewController> detailViewController;
    std::optional<std::int64_t> appResignedLastAt;
    bool appResignedReload = false;
    std::int64_t appResignTimeTriggerWait = 300;
    const std::shared_ptr<platform::DispatchQueue> displayQueue;
    std::shared_ptr<platform::Timer> emptySpaceTimer;
    std::vector<std::shared_ptr<AccountModel>> accounts;
    std::vector<viz::VizUserAccount> userAccounts;
    FootprintViewState dataReady = FootprintViewState::waitForViewDidAppear;
    int panCount = 0;
    int zoomCount = 0;
    const std::shared_ptr<VizStateModel> stateModel = VizStateModel::create();
    std::shared_ptr<viz::RenderingDataModel> dataModel;
    VizStyleOptions currentVizStyle() const { return currentVizStyle_; }

    // Seconds of the screen's zoom and centring animations.
    static constexpr double animationDurationShort = 0.3;
    // Points of the list panel's title bar, which the sphere stays below.
    static constexpr double panelClosedOffset = 52;
    // Seconds an empty-space tap waits for a marker tap that cancels it.
    static constexpr double emptySpaceDelay = 0.5;
    // Milliseconds within which a second tap on the same marker is ignored.
    static constexpr std::int64_t repeatedTapWindow = 1000;
    // Seconds after the first display before the first listed account is selected.
    static constexpr double firstAccountSelectionDelay = 0.3;

    // Life cycle.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void startObservingDataChanges();
    void applicationWillResign();
    void applicationWillEnterForeground();
    void checkNotNow();

    // Layout, navigation bar and title.
    void prepareUI();
    void prepareBackground();
    void prepareSphere();
    void prepareDetailView();
    void prepareMenu();
    void updateTitle(const std::optional<std::string>& title);
    std::string titleForState() const;

    // Data loading.
    void reloadData();
    void setVizStyle(VizStyleOptions style);

    // Sphere and list state.
    void updateStateForVizAndList(const VizState& state, bool forceReload = false);
    void updateState(const viz::IndexPath& forSelectedAccountAt);
    void reloadNodes(const VizState& previousState, const VizState& newState, bool animateNewSelectedState = false);
    void reloadNodes(const std::vector<viz::IndexPath>& paths);
    void center();
    void updateFilterAndAppearance(const FilterSelection& filter, FootprintDetailAppearance appearance) override;

    // Sphere callbacks.
    void didSelectNode(const std::shared_ptr<viz::MarkerNode>& node,
                       const std::shared_ptr<viz::VizUserAccountViewModel>& account) override;
    void didDoubleTap(const std::optional<viz::VizUserAccount>& account) override;
    void didSelectLabelForAccount(const std::optional<viz::VizUserAccount>& account) override;
    void didDoubleTapOnGlobeVC() override;
    void didDoubleFingerDoubleTap(const std::optional<viz::VizUserAccount>& account) override;
    void globeDidChangeZoomLevel(viz::SKGlobeViewController& globe, float zoomLevel) override;
    void globeDidStartDragging(viz::SKGlobeViewController& globe) override;
    void dataDidAppear() override;
    void didTapVizContainer();
    void didTapEmptySpace();
    void cancelEmptySpaceTimer();
    void sendAndClearGestureCounts() override;

    // List panel callbacks.
    void didChangeAppearance(FootprintDetailViewController& panel, FootprintDetailAppearance appearance) override;
    void didSelectAccount(FootprintDetailViewController& panel, const viz::VizUserAccount& account,
                          bool byUser) override;
    void didSelect(const FilterSelection& filter) override;
    void didSelectWithAccount(const FilterSelection& filter, const viz::VizUserAccount& account) override;
    void didFavorite(const viz::VizUserAccount& account, bool favorite) override;
    void toggleListView();
    void showAccountCenter();
    void showAccountCenter(const std::shared_ptr<viz::VizUserAccountViewModel>& forAccount);
    void hideFilterAfterVizActivity();
    // The stored account behind a sphere record, by the record's identity (mailbox and brand id).
    std::shared_ptr<AccountModel> accountModel(const viz::VizUserAccount& account) const;

    // Scan-status alert and reconnection.
    void checkScanStatus();
    void displayScanStatusAlert();
    void reconnectButtonTapped();
    void notNowButtonTapped();
    void siteCatalystTagForWeCannotConnectAlert();
    void siteCatalystTagForNotNowAlertButton();
    static std::string getCompleteEmailsAsCommaSeparatedString(const std::vector<std::optional<std::string>>& emails);
    void settingsButtonTapped();

    std::string className() const override { return "FootprintViewController"; }

protected:
    FootprintViewController();
    friend class platform::Factory;

private:
    struct ReloadResult;
    struct Observations;

    void setup();
    void preparePartsAfterFirstLayout();
    void catchUpAppearance(ui::ViewController& part);
    void toggleVizNavbar(bool show);
    void updateVizStyle(VizStyleOptions vizStyle);
    void commitReload(const std::shared_ptr<ReloadResult>& result);
    void applyStateApplication(const FootprintStateApplication& application);
    std::shared_ptr<viz::SphereDataProcessor> dataProcessor();
    std::shared_ptr<ui::ImageView> imageBackground();
    std::shared_ptr<ui::TapGestureRecognizer> emptySpaceGestureRecognizer();
    std::vector<std::shared_ptr<EmailAccountsResponseModel>> mailboxesToReconnect() const;
    void presentScanStatusAlertWhenShown();

    std::shared_ptr<viz::SphereDataProcessor> dataProcessor_;
    std::shared_ptr<ui::ImageView> imageBackground_;
    std::shared_ptr<ui::TapGestureRecognizer> emptySpaceGestureRecognizer_;
    std::shared_ptr<VizStyleModel> renderingStyle_ = VizStyleModel::sharedInstance();
    VizStyleOptions currentVizStyle_ = VizStyleOptions::current;
    bool startupDidShowNewAccounts_ = false;
    struct TappedAccount {
        std::int64_t at;
        viz::IndexPath path;
    };
    std::optional<TappedAccount> accountTappedAt_;
    // The list order of the group shown, kept so a change of selection alone does not sort again.
    FootprintListOrder listOrder_;
    // The reconnect alert waits here when the screen is not on screen yet at its check.
    std::shared_ptr<ui::AlertController> pendingScanStatusAlert_;
    std::shared_ptr<ui::VisualEffectView> dimmingView_;
    std::unique_ptr<Observations> observations_;
    // The sphere and the list panel are made in the turns after the first layout; a reload asked for before
    // they are there runs once they are.
    bool partsScheduled_ = false;
    bool partsReady_ = false;
    bool reloadWhenPartsReady_ = false;
};
