#pragma once
// Screens by storyboard name and identifier. The layouts are built in code:
// each screen registers a factory under its storyboard and identifier, and
// `instantiateViewController` builds a fresh controller from it. An unknown
// storyboard or identifier, or a controller of another class than asked, is
// a configuration error (std::logic_error with a message naming both).

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {

class PLATFORM_UI_API Storyboard final {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;

    static void registerViewController(const std::string& storyboard, const std::string& identifier, Factory factory);
    // The controller `instantiateInitialViewController` builds.
    static void registerInitialViewController(const std::string& storyboard, Factory factory);
    static bool contains(const std::string& storyboard, const std::string& identifier);

    // Throws std::logic_error for a storyboard nothing registered under.
    static std::shared_ptr<Storyboard> named(const std::string& name);

    const std::string& name() const { return name_; }
    std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier) const;
    std::shared_ptr<ViewController> instantiateInitialViewController() const;
    // The controller as `T`; a controller of another class is a configuration error.
    template <typename T>
    std::shared_ptr<T> instantiate(const std::string& identifier) const {
        auto controller = instantiateViewController(identifier);
        auto typed = std::dynamic_pointer_cast<T>(controller);
        if (!typed)
            throw std::logic_error("Storyboard (" + name_ + ") entry '" + identifier + "' builds a " +
                                   controller->className() + ", not the class asked for");
        return typed;
    }

    explicit Storyboard(std::string name) : name_(std::move(name)) {}

private:
    std::string name_;
};

namespace testing {
// Forgets every registration (between tests).
PLATFORM_UI_API void resetStoryboards();
}  // namespace testing

}  // namespace ui
