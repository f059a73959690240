#include "Platform/Foundation/ApplicationContext.h"

namespace platform {
namespace {

ApplicationContext& installed() {
    static ApplicationContext context;
    return context;
}

}  // namespace

void installApplicationContext(ApplicationContext context) { installed() = std::move(context); }

ApplicationState applicationState() {
    const auto& state = installed().state;
    return state ? state() : ApplicationState::active;
}

bool canOpenURL(const std::string& url) {
    const auto& canOpen = installed().canOpenURL;
    return canOpen && canOpen(url);
}

bool openURL(const std::string& url) {
    const auto& open = installed().openURL;
    return open && open(url);
}

}  // namespace platform
