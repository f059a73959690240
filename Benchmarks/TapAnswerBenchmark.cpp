// From each tap of a person's road to its first visible answer on screen (a button's highlight, a field's focus or
// underline, the loading overlay, the next screen starting to slide), on the built-in mock, the app started by its
// own entry point and driven through the UI test driver. A tap is a click as the desktop delivers it (the press, a
// short hold, the release) or a key (a letter, Return, Escape); each event is timed from its delivery to the end of
// the first paint that puts other pixels on screen, in real time on the main thread (the virtual run loop's
// blocks of background queues left out: in the app they run on threads of their own). Goal: every tap's worst
// case ≤ 16 ms. The keyring behind the keychain takes 30 ms a call, as a busy one does (the keychain keeps its items
// in memory and talks to the keyring on a thread of its own, as the app's does). The road: welcome, log in by Return on the password, the sphere, an account and back, two tabs,
// settings, Escape and settings again, sign out, log in by the Log In item. Each tap's figure is its worst event;
// what each waited in virtual time (a recogniser's wait for a second tap) goes to standard error beside it.

#include <benchmark/benchmark.h>
#include <gtest/gtest-spi.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Benchmarks/SlowKeyring.h"
#include "Benchmarks/RoadDevice.h"
#include "Kestrova/UI/ProcessState.h"
#include "Platform/Dispatch/Testing/VirtualRunLoop.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/Security/Keychain.h"
#include "Platform/Security/LocalAuthContext.h"
#include "Platform/Security/Testing/ScriptedLocalAuth.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/App/GuiApplication.h"
#include "Platform/UI/Lists/TableView.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Testing/UITestDriver.h"
#include "Platform/UI/Testing/VisibleAnswer.h"
#include "Tests/Kestrova/Road/Road.h"
#include "Tests/Kestrova/Road/RoadSteps.h"

namespace {

using Answer = ui::testing::VisibleAnswer;
using ui::testing::timeVisibleAnswer;

// Each tap's worst event, in road order.
struct TapFigure {
    std::string name;
    double worstMs = 0;
    double waitedMs = 0;
    int events = 0;
    int unanswered = 0;
};

class Taps {
public:
    explicit Taps(road::Road& road) : road_(road), driver_(road.driver()) {}

    // A click at the view's centre: the press, held as a person holds a click, then the release. The tap's answer
    // is the first change either shows; an event that changes nothing (the press of a control that does not
    // light up) is not a figure of its own.
    bool click(const std::string& name, const std::shared_ptr<ui::View>& view) {
        if (!view || !view->window()) return false;
        const auto frame = view->convertRectTo(view->bounds(), nullptr).intersection(driver_.window()->bounds());
        return clickAt(name, frame.center());
    }
    bool click(const std::string& name, const std::string& accessibilityIdentifier) {
        return click(name, driver_.find(accessibilityIdentifier));
    }
    bool clickAt(const std::string& name, ui::Point point) {
        auto& window = *driver_.window();
        auto press = timeVisibleAnswer(
            driver_,
            [&] {
                window.sendMousePress(ui::Window::MouseButton::left, point);
                driver_.runUntilIdle();
            },
            hold);
        if (press.waitedSeconds < hold) driver_.advance(hold - press.waitedSeconds);
        auto release = timeVisibleAnswer(driver_, [&] {
            window.sendMouseRelease(ui::Window::MouseButton::left, point);
            driver_.runUntilIdle();
        });
        std::vector<Answer> shown;
        for (const auto& answer : {press, release})
            if (answer.shown) shown.push_back(answer);
        record(name, shown);
        return true;
    }
    // One key, sent as the window takes it from the keyboard.
    void key(const std::string& name, const std::function<void()>& send) {
        auto answer = timeVisibleAnswer(driver_, [&] {
            send();
            driver_.runUntilIdle();
        });
        record(name, answer.shown ? std::vector<Answer>{answer} : std::vector<Answer>{});
    }
    // Types into the field that has the focus.
    void type(const std::string& text) {
        for (const char letter : text) key("type_letter", [&] { driver_.window()->sendText(std::string(1, letter)); });
    }

    const std::vector<TapFigure>& figures() const { return figures_; }

private:
    // How long a person's click holds the button down.
    static constexpr double hold = 0.08;

    void record(const std::string& name, const std::vector<Answer>& shown) {
        auto found = std::find_if(figures_.begin(), figures_.end(), [&](const auto& f) { return f.name == name; });
        if (found == figures_.end()) found = figures_.insert(figures_.end(), TapFigure{name});
        ++found->events;
        if (shown.empty()) {
            ++found->unanswered;
            return;
        }
        // The first answer a person sees is the earlier event's; both are figures, as each event waits on the
        // main thread for its own paint.
        for (const auto& answer : shown) {
            if (answer.mainThreadSeconds * 1000 > found->worstMs) {
                found->worstMs = answer.mainThreadSeconds * 1000;
                found->waitedMs = answer.waitedSeconds * 1000;
            }
        }
    }

    road::Road& road_;
    ui::testing::UITestDriver& driver_;
    std::vector<TapFigure> figures_;
};

// The first failure a walk met, or nothing.
std::optional<std::string> firstFailure(const ::testing::TestPartResultArray& results) {
    if (results.size() == 0) return std::nullopt;
    return std::string(results.GetTestPartResult(0).message());
}

// On the login screen: the name and password typed, then the login started by `submit`; on to the sphere.
void logIn(road::Road& road, road::Steps& steps, Taps& taps, const std::function<void()>& submit) {
    // The screen comes with the keyboard up on the user name.
    taps.type("ann.road");
    ASSERT_TRUE(taps.click("password_field", "LoginPasswordField"));
    taps.type("Road#Pass1");
    // The Log In item is enabled a tenth of a second after the last keystroke.
    road.driver().advance(0.2);
    submit();
    ASSERT_TRUE(road.waitForView("Tab0")) << "the main tab screen shows after the login";
    road.driver().settle();
    if (auto prompt = road.driver().findText("Not Now")) {
        ASSERT_TRUE(taps.click("mailbox_prompt_not_now", prompt));
        road.driver().settle();
    }
    ASSERT_NO_FATAL_FAILURE(steps.comeToSphere());
}

void walk(road::Road& road, road::Steps& steps, Taps& taps) {
    auto& driver = road.driver();
    ASSERT_TRUE(road.waitForView("WelcomeLoginButton")) << "the welcome screen shows";
    ASSERT_TRUE(taps.click("welcome_log_in", "WelcomeLoginButton"));
    ASSERT_TRUE(road.waitForView("LoginItem"));
    driver.settle();
    ASSERT_NO_FATAL_FAILURE(
        logIn(road, steps, taps, [&] { taps.key("return_on_password", [&] { driver.window()->sendReturn(); }); }));

    // The sphere: the account turned to the front picked, then opened; back.
    auto sphere = driver.find("FootprintSphereContainer");
    ASSERT_TRUE(sphere);
    const auto centre = sphere->convertRectTo(sphere->bounds(), nullptr).center();
    for (int tap = 0; tap < 3 && !driver.find("AccountDetailsHeaderName"); ++tap) {
        taps.clickAt(tap == 0 ? "sphere_pick" : "sphere_open", centre);
        driver.advance(1.2);
    }
    ASSERT_TRUE(road.waitForView("AccountDetailsHeaderName", 3)) << "the picked account's page opens";
    driver.settle();
    // The back arrow at the top left: the bar's own, or one the screen brings under a name of its own.
    auto arrows = driver.findAll([](const ui::View& view) {
        const auto& name = view.accessibilityIdentifier();
        return name.ends_with("BackButton") || name.ends_with("BackItem");
    });
    ASSERT_FALSE(arrows.empty()) << "the account page shows its back arrow";
    ASSERT_TRUE(taps.click("account_back", arrows.front()));
    driver.settle();
    ASSERT_TRUE(road.waitForView("FootprintSphereContainer"));

    // Two tabs and home again.
    ASSERT_TRUE(taps.click("tab_learning_center", "Tab2"));
    driver.settle();
    if (auto gotIt = driver.findText("Got it")) {
        taps.click("learning_center_got_it", gotIt);
        driver.settle();
    }
    ASSERT_TRUE(taps.click("tab_premium", "Tab3"));
    driver.settle();
    ASSERT_TRUE(taps.click("tab_home", "Tab0"));
    driver.settle();

    // Settings, left by Escape and opened again; signing out, confirmed.
    ASSERT_TRUE(taps.click("settings_button", "FootprintSettingsButton"));
    ASSERT_TRUE(road.waitForView("SettingsTableView"));
    driver.settle();
    taps.key("escape_from_settings", [&] { driver.window()->sendBack(); });
    driver.settle();
    ASSERT_TRUE(road.waitForView("FootprintSettingsButton")) << "Escape leaves the settings";
    ASSERT_TRUE(taps.click("settings_button", "FootprintSettingsButton"));
    ASSERT_TRUE(road.waitForView("SettingsTableView"));
    driver.settle();
    auto settings = std::dynamic_pointer_cast<ui::TableView>(driver.find("SettingsTableView"));
    ASSERT_TRUE(settings);
    auto shown = [&] {
        auto button = driver.find("SettingsSignOutButton");
        if (!button) return false;
        const auto frame = button->convertRectTo(button->bounds(), nullptr);
        return frame.maxY() <= driver.window()->bounds().maxY() - 49;
    };
    for (int drag = 0; drag < 3 && !shown(); ++drag) {
        driver.drag(settings, {0, -400});
        driver.settle();
    }
    ASSERT_TRUE(taps.click("sign_out", "SettingsSignOutButton"));
    ASSERT_TRUE(road.waitForAlert(3));
    driver.settle();
    ASSERT_TRUE(taps.click("sign_out_confirmed", driver.findText(localizedString("QK_Sign_Out_Alert_Title"))));
    ASSERT_TRUE(road.waitForView("LoginItem")) << "signing out shows the login screen";
    driver.settle();

    ASSERT_NO_FATAL_FAILURE(logIn(road, steps, taps, [&] { taps.click("log_in_item", "LoginItem"); }));
}

void Goal_EveryTapAnsweredInAFrame(benchmark::State& state) {
    bench::startRoadQt();
    for (auto _ : state) {
        platform::testing::VirtualRunLoop loop;
        bench::RoadDevice device(
            "taps", std::make_shared<platform::Keychain>("Kestrova", std::make_unique<bench::SlowKeyring>(), true));
        ::testing::TestPartResultArray failures;
        std::vector<TapFigure> figures;
        {
            ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ALL_THREADS, &failures);
            if (!road::launch({"Kestrova", road::mockLaunchUrl})) state.SkipWithError("the app did not start");
            road::Road road(device.folder() / "Screens");
            road::Steps steps(road);
            Taps taps(road);
            [&] { ASSERT_NO_FATAL_FAILURE(walk(road, steps, taps)); }();
            figures = taps.figures();
        }
        if (auto failure = firstFailure(failures)) state.SkipWithError(("the road broke: " + *failure).c_str());
        double worst = 0;
        std::string where;
        int over = 0, unanswered = 0;
        std::fprintf(stderr, "  %-26s %9s %9s %7s %11s\n", "tap", "worst_ms", "waited_ms", "events", "unanswered");
        for (const auto& figure : figures) {
            std::fprintf(stderr, "  %-26s %9.2f %9.1f %7d %11d\n", figure.name.c_str(), figure.worstMs, figure.waitedMs,
                         figure.events, figure.unanswered);
            state.counters[figure.name + "_ms"] = figure.worstMs;
            if (figure.worstMs > worst) worst = figure.worstMs, where = figure.name;
            if (figure.worstMs > 16) ++over;
            unanswered += figure.unanswered;
        }
        state.counters["worst_ms"] = worst;
        state.counters["taps_over_16ms"] = over;
        state.counters["unanswered"] = unanswered;
        state.SetLabel("worst: " + where);
    }
    ui::testing::resetApplication();
}
BENCHMARK(Goal_EveryTapAnsweredInAFrame)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
