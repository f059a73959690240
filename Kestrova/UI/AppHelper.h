#pragma once
// Finds the screen on top, for code that presents alerts or sheets from wherever the user is, and reads the
// learning topics shipped in the package. Main thread.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {
class TabBarController;
}
class TrackTopicModel;

class AppHelper final {
public:
    AppHelper() = delete;

    // From the key window's root: the last presented controller; then the top of the selected tab's
    // navigation stack (a tab screen with another kind of selected screen is itself the answer), or the top
    // of a navigation stack. Nothing without a key window or root.
    static std::shared_ptr<ui::ViewController> topViewController();
    // The main tab screen: from the key window's root, the last presented controller when it is the tab screen,
    // otherwise the first of its children that is one (the tab screen pushed on the app's navigation stack).
    // Nothing without a key window or root, or when no such screen is there.
    static std::shared_ptr<ui::TabBarController> mainTabBarController();

    // The topic stored under exactly this key in "LearningCenterCommonQuestions", read anew on every call; null
    // when the file is missing or not a dictionary of dictionaries, or has no dictionary under the key.
    static std::shared_ptr<TrackTopicModel> getCommonQuestionsInfo(
        const std::string& key, const platform::Bundle& bundle = platform::Bundle::main());
    // One topic per element of the "Snippets" list of "AccountDetailsWhatCanYouDo", in file order; nothing when
    // the file is missing or not an object, or the list is missing or holds anything but objects of texts.
    static std::optional<std::vector<std::shared_ptr<TrackTopicModel>>> getWhatCanYouDoQuestionsInfo(
        const platform::Bundle& bundle = platform::Bundle::main());
};
