/*
 * Keeps one process-wide set of callbacks, replaced whole on install, and sends each question to
 * its callback. An empty callback gives a fixed default instead. Nothing here locks, so installing
 * and asking must not overlap between threads.
 */
#include "Platform/Foundation/ApplicationContext.h"

namespace platform {
namespace {

ApplicationContext& installedContext() {
    static ApplicationContext context;
    return context;
}

}  // namespace

void installApplicationContext(ApplicationContext context) { installedContext() = std::move(context); }

ApplicationState applicationState() {
    const auto& state = installedContext().state;
    return state ? state() : ApplicationState::active;
}

bool canOpenURL(const std::string& url) {
    const auto& canOpen = installedContext().canOpenURL;
    return canOpen && canOpen(url);
}

bool openURL(const std::string& url) {
    const auto& open = installedContext().openURL;
    return open && open(url);
}

bool openURLWithCompletion(const std::string& url, std::function<void(bool taken)> completion) {
    const auto& open = installedContext().openURLWithCompletion;
    if (open) return open(url, std::move(completion));
    // Without a callback the completion hears false before this call returns.
    if (completion) completion(false);
    return false;
}

}  // namespace platform
