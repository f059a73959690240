/*
 * Keeps one process-wide table of screen factories and builds controllers from it. A Storyboard
 * object holds just its name and reads the table at each call, so a factory registered after the
 * object was made is still found. The direct calls throw when an entry is missing, while
 * instantiateIfRegistered looks first and reports the miss.
 */
#include "Platform/UI/Navigation/Storyboard.h"

#include <map>
#include <utility>

#include "Platform/Core/Console.h"
#include "Platform/UI/Navigation/StoryboardRoutes.h"

namespace ui {

namespace {
struct Entries {
    std::map<std::string, std::map<std::string, Storyboard::Factory>> controllers;
    std::map<std::string, Storyboard::Factory> initial;
};
// Built on first use, so a registration made during static initialisation in another source file
// finds the table ready.
Entries& entries() {
    static Entries e;
    return e;
}

MissingScreenHandler& missingScreenHandler() {
    static MissingScreenHandler handler;
    return handler;
}
}  // namespace

void Storyboard::registerViewController(const std::string& storyboard, const std::string& identifier, Factory factory) {
    // A second registration under the same pair replaces the first.
    entries().controllers[storyboard][identifier] = std::move(factory);
}

void Storyboard::registerInitialViewController(const std::string& storyboard, Factory factory) {
    entries().initial[storyboard] = std::move(factory);
    entries().controllers[storyboard];
}

bool Storyboard::contains(const std::string& storyboard, const std::string& identifier) {
    // Looks up with find because indexing would add the storyboard, and named would then accept a
    // name nobody registered.
    auto it = entries().controllers.find(storyboard);
    return it != entries().controllers.end() && it->second.count(identifier) > 0;
}

std::shared_ptr<ViewController> instantiateIfRegistered(const std::string& storyboard, const std::string& identifier) {
    // Asking first avoids the exceptions for an unknown name or identifier. A registered factory
    // that is empty or builds null still throws.
    if (Storyboard::contains(storyboard, identifier))
        return Storyboard::named(storyboard)->instantiateViewController(identifier);
    if (auto& handler = missingScreenHandler()) handler(storyboard, identifier);
    else platform::consoleLine("No screen " + identifier + " in storyboard " + storyboard);
    return nullptr;
}

MissingScreenHandler setMissingScreenHandler(MissingScreenHandler handler) {
    // Handing back the old handler lets a caller put it back later.
    return std::exchange(missingScreenHandler(), std::move(handler));
}

std::shared_ptr<Storyboard> Storyboard::named(const std::string& name) {
    if (!entries().controllers.count(name) && !entries().initial.count(name))
        throw std::logic_error("Could not find a storyboard named '" + name + "'");
    return std::make_shared<Storyboard>(name);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const std::string& identifier) const {
    auto& board = entries().controllers[name_];
    auto it = board.find(identifier);
    // An empty factory is treated as a missing entry, so the error names the screen instead of
    // being a bare bad_function_call.
    if (it == board.end() || !it->second)
        throw std::logic_error("Storyboard (" + name_ + ") doesn't contain a view controller with identifier '" +
                               identifier + "'");
    auto controller = it->second();
    // Callers can use the result without a null test; instantiate relies on this when it reads
    // className for its own error.
    if (!controller)
        throw std::logic_error("Storyboard (" + name_ + ") entry '" + identifier + "' built no view controller");
    return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() const {
    auto it = entries().initial.find(name_);
    if (it == entries().initial.end() || !it->second)
        throw std::logic_error("Storyboard (" + name_ + ") has no initial view controller");
    return it->second();
}

namespace testing {
void resetStoryboards() { entries() = Entries{}; }
}  // namespace testing

}  // namespace ui
