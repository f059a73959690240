/*
 * Locates screens by walking down from the key window's root, and loads packaged learning topics
 * from JSON. The walks store nothing, so each call reflects the screens as they are at that
 * moment. The JSON readers check the shape of the content before building topics and reject it as
 * a whole when a part is malformed.
 */
#include "Kestrova/UI/AppHelper.h"

#include "Kestrova/Core/Models/TrackModel.h"
#include "Platform/UI/Navigation/TabBarController.h"
#include "Kestrova/Core/PackageResources.h"

#include "Platform/UI/App/Application.h"
#include "Platform/UI/Navigation/NavigationController.h"
#include "Platform/UI/Navigation/TabBarController.h"
#include "Platform/UI/App/Window.h"

namespace {
// A screen that presents in its own context (a banner) is covered by what it presents.
std::shared_ptr<ui::ViewController> throughPresentations(std::shared_ptr<ui::ViewController> screen) {
    while (auto presented = screen->presentedViewController()) screen = presented;
    // The screen must not be null. With nothing presented it comes back unchanged.
    return screen;
}
}  // namespace

std::shared_ptr<ui::ViewController> AppHelper::topViewController() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return nullptr;
    auto top = window->rootViewController();
    if (!top) return nullptr;
    // Presentations are followed before the type checks, so a tab or navigation screen that was
    // itself presented is examined too.
    top = throughPresentations(top);
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(top)) {
        auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(tabs->selectedViewController());
        // A cast of a null selection is null as well, so a tab screen without a selected screen is
        // also its own answer.
        if (!navigation) return tabs;
        auto last = navigation->topViewController();
        // The stack's top screen may be presenting something itself, hence the second walk. An
        // empty stack yields the navigation controller.
        return last ? throughPresentations(last) : navigation;
    }
    if (auto navigation = std::dynamic_pointer_cast<ui::NavigationController>(top)) {
        auto last = navigation->topViewController();
        return last ? throughPresentations(last) : navigation;
    }
    return top;
}

std::shared_ptr<ui::TabBarController> AppHelper::mainTabBarController() {
    auto window = ui::Application::shared().keyWindow();
    if (!window) return nullptr;
    auto top = window->rootViewController();
    if (!top) return nullptr;
    while (auto presented = top->presentedViewController()) top = presented;
    // The class name is compared as well, because another tab controller could be on top and must
    // not be taken for the main one.
    if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(top);
        tabs && tabs->className() == "MainTabBarViewController")
        return tabs;
    // Only direct children are searched, and the first match wins.
    for (const auto& child : top->children()) {
        if (auto tabs = std::dynamic_pointer_cast<ui::TabBarController>(child);
            tabs && tabs->className() == "MainTabBarViewController")
            return tabs;
    }
    return nullptr;
}

std::shared_ptr<TrackTopicModel> AppHelper::getCommonQuestionsInfo(const std::string& key,
                                                                   const platform::Bundle& bundle) {
    auto questions = readFromJSON("LearningCenterCommonQuestions", bundle);
    if (!questions || !questions->is_object()) return nullptr;
    for (const auto& [name, entry] : questions->items()) {
        // Every entry is checked, not just the wanted one, so a malformed neighbour makes the
        // lookup fail for all keys.
        if (!entry.is_object()) return nullptr;
    }
    auto entry = questions->find(key);
    if (entry == questions->end()) return nullptr;
    return TrackTopicModel::fromJSON(*entry);
}

std::optional<std::vector<std::shared_ptr<TrackTopicModel>>> AppHelper::getWhatCanYouDoQuestionsInfo(
    const platform::Bundle& bundle) {
    auto content = readFromJSON("AccountDetailsWhatCanYouDo", bundle);
    if (!content || !content->is_object()) return std::nullopt;
    auto snippets = content->find("Snippets");
    if (snippets == content->end() || !snippets->is_array()) return std::nullopt;
    std::vector<std::shared_ptr<TrackTopicModel>> topics;
    for (const auto& snippet : *snippets) {
        if (!snippet.is_object()) return std::nullopt;
        for (const auto& [name, value] : snippet.items()) {
            // A single value that is not text discards the topics already collected, so the caller
            // never gets a partial list.
            if (!value.is_string()) return std::nullopt;
        }
        topics.push_back(TrackTopicModel::fromJSON(snippet));
    }
    // An empty "Snippets" list gives an empty vector, which differs from the nothing returned for
    // bad content.
    return topics;
}
