/*
 * Holds the one registered handler, null at first; setting another replaces it and setting null
 * removes it, so callers check what shared() returns before using it.
 */
#include "Kestrova/Core/Messaging/ExpiredSessionHandler.h"

namespace {
// Main thread only, like everything that reaches it.
std::shared_ptr<ExpiredSessionHandler>& registeredHandler() {
    static std::shared_ptr<ExpiredSessionHandler> handler;
    return handler;
}
}  // namespace

std::shared_ptr<ExpiredSessionHandler> ExpiredSessionHandler::shared() { return registeredHandler(); }

void ExpiredSessionHandler::setShared(std::shared_ptr<ExpiredSessionHandler> handler) {
    registeredHandler() = std::move(handler);
}
