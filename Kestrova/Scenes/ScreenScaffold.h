#pragma once
// The scaffold every screen is built on (see Kestrova/Scenes/README.md):
// - `screen::wire<Interactor, Presenter, Router>(screen)` makes a screen's roles and joins them, from the screen's
//   `setup()`;
// - `screen::entry<Screen>(storyboard, identifier)` is a screen's line in the registration table
//   (SceneRegistration.cpp);
// - `screen::pushRegistered(from, storyboard, identifier)` is the usual route to another flow's screen, and
//   `screen::push(from, next)` pushes a screen already made onto the stack of the screen that routes;
// - platform::Factory (a protected constructor and `create()`) and platform::bindWeak (controls and callbacks
//   calling a member function through a weak reference) live in Platform/Core/Factory.h and Platform/Core/BindWeak.h.
// Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "Kestrova/Core/PageInvokerProtocol.h"
#include "Platform/Core/BindWeak.h"
#include "Platform/Core/Factory.h"
#include "Platform/Core/Object.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/Storyboard.h"
#include "Platform/UI/Navigation/StoryboardRoutes.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace screen {

// Makes the interactor, presenter and router of `screen` and joins them: the screen holds the interactor and the
// router; the interactor holds the presenter; the presenter and the router hold the screen weakly; a router with a
// data store reads it from the interactor, weakly. Each role is made with platform::Factory, so a role with a
// protected constructor befriends platform::Factory. Workers are the interactor's own, made on first use.
template <typename Interactor, typename Presenter, typename Router, typename Screen>
void wire(Screen& screen) {
    auto self = platform::strongSelf(&screen);
    auto interactor = platform::Factory::make<Interactor>();
    auto presenter = platform::Factory::make<Presenter>();
    auto router = platform::Factory::make<Router>();
    interactor->presenter = presenter;
    presenter->viewController = self;
    router->viewController = self;
    if constexpr (requires { router->dataStore = interactor; }) router->dataStore = interactor;
    screen.interactor = std::move(interactor);
    screen.router = std::move(router);
}

// Marks a screen whose class is also offered the app's links (it has static isMatchingUrl and didMatchUrlWithData),
// under the class name the link registry knows it by.
struct LinkReceiver {
    std::string className;
};

// One screen's line in the registration table.
struct Entry {
    std::string storyboard;
    std::string identifier;
    ui::Storyboard::Factory factory;
    // Puts the class into the class registry as a link receiver; empty for a screen that takes no links.
    std::function<void()> registerLinks;
};

// The screen's table line: the storyboard builds it with `Screen::create()`.
template <typename Screen>
Entry entry(std::string storyboard, std::string identifier) {
    return {std::move(storyboard), std::move(identifier), [] { return Screen::create(); }, {}};
}

template <typename Screen>
Entry entry(std::string storyboard, std::string identifier, LinkReceiver links) {
    auto line = entry<Screen>(std::move(storyboard), std::move(identifier));
    line.registerLinks = [name = std::move(links.className)] { registerPageInvokerClass<Screen>(name); };
    return line;
}

// Pushes `next` onto the navigation stack of `from`; false, and nothing pushed, when `from` is gone, has no stack,
// or `next` is null (a screen this build lacks, already reported by the look-up).
inline bool push(const std::weak_ptr<ui::ViewController>& from, const std::shared_ptr<ui::ViewController>& next,
                 bool animated = true) {
    auto screen = from.lock();
    auto stack = screen ? screen->navigationController() : nullptr;
    if (!stack || !next) return false;
    stack->pushViewController(next, animated);
    return true;
}

// The usual route to a screen of another flow: when `from` is still in a navigation stack, looks the screen up in
// the registry and pushes it. A screen this build lacks is reported (ui::instantiateIfRegistered) and
// nothing is pushed. Answers the pushed screen, or null.
inline std::shared_ptr<ui::ViewController> pushRegistered(const std::weak_ptr<ui::ViewController>& from,
                                                          const std::string& storyboard, const std::string& identifier,
                                                          bool animated = true) {
    auto screen = from.lock();
    if (!screen || !screen->navigationController()) return nullptr;
    auto next = ui::instantiateIfRegistered(storyboard, identifier);
    return push(from, next, animated) ? next : nullptr;
}

}  // namespace screen
