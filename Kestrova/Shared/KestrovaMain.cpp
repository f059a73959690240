#include "Kestrova/Shared/KestrovaMain.h"

#include <memory>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Application.h"
#include "Platform/UI/NavigationController.h"
#include "Platform/UI/Window.h"

int kestrovaMain(const std::vector<std::string>& arguments, platform::RunLoop& runLoop) {
    // The app's one window lives as long as the process: in tests the virtual
    // loop returns from run() while the test goes on looking at the window.
    static std::shared_ptr<ui::Window> window;
    auto first = ui::ViewController::create();
    first->view()->setBackgroundColor(ui::Color::whiteColor());
    window = ui::Window::create();
    window->setRootViewController(ui::NavigationController::create(first));
    window->makeKeyAndVisible();
    ui::Application::shared().finishLaunching();
    return runLoop.run();
}
