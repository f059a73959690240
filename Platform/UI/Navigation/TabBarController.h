#pragma once
// Screens side by side behind a tab bar at the bottom: one selected at a time,
// switched by code or by tapping a tab (the user's tap asks `shouldSelect`).

#include <functional>
#include <memory>
#include <vector>

#include "Platform/UI/App/Export.h"
#include "Platform/UI/Navigation/TabBar.h"
#include "Platform/UI/Navigation/ViewController.h"

namespace ui {

class PLATFORM_UI_API TabBarController : public ViewController {
public:
    static std::shared_ptr<TabBarController> create() { return std::make_shared<TabBarController>(); }

    const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return tabs_; }
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated = false);
    std::size_t selectedIndex() const { return selected_; }
    void setSelectedIndex(std::size_t index);
    std::shared_ptr<ViewController> selectedViewController() const;
    void setSelectedViewController(const std::shared_ptr<ViewController>& controller);
    const std::shared_ptr<TabBar>& tabBar();

    // Asked before a tab the user taps is selected; told after.
    std::function<bool(TabBarController&, ViewController&)> shouldSelect;
    std::function<void(TabBarController&, ViewController&)> didSelect;

    void loadView() override;
    void viewWillLayoutSubviews() override;
    std::string className() const override { return "TabBarController"; }

protected:
    std::vector<std::shared_ptr<ViewController>> appearanceChildren() const override;
    std::optional<Rect> uncoveredRectInWindow() const override;

private:
    void userTapped(std::size_t index);
    void refreshBar();
    void showSelected();
    std::vector<std::shared_ptr<ViewController>> tabs_;
    std::size_t selected_ = 0;
    std::shared_ptr<TabBar> bar_;
};

}  // namespace ui
