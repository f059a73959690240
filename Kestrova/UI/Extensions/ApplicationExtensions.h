#pragma once
// What the app adds to the application object: the session-expired prompt that the data-service client
// raises when the gateway reports an expired access token (renew the token or log in again), its two actions,
// the app's short version and the status bar's background view. Main thread only.

#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"
#include "Platform/UI/Views/View.h"

// Hides the loading overlay and presents the prompt on the screen on top (nothing is shown without one).
// With biometric login switched on it offers to renew the session ("QK_Yes") or to log in again ("QK_No");
// otherwise only to log in again ("QK_Ok").
void sessionExpiredPrompt();
// Asks the current back-end for a new access token; any failure leads to a new login. A success leaves the
// user where they were; the request that met the expired token is not repeated.
void renewAccessToken();
// Ends the session and, when the key window's root is a navigation stack, replaces it with the welcome screen
// and the login screen on top.
void navigateToLoginScreen();

// The bundle's "CFBundleShortVersionString", when it is text.
std::optional<std::string> appVersion();
// The view behind the status bar, or null where there is none.
std::shared_ptr<ui::View> statusBarView(ui::Application& application);
// Tiles the gradient's image behind a status bar that has a background colour; one without colour is left alone
// and no image is drawn.
void recolourStatusBar(std::shared_ptr<ui::Image> (*gradient)());

// Makes the prompt the data-service client's answer to an expired token; called once at launch.
void registerExpiredSessionHandling();
