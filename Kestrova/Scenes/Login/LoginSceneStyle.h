#pragma once
// The look shared by the signed-out screens (welcome, login): the app's faces for text fields and titles, the
// system alerts they raise, and the blocking overlay shown while a login runs. Main thread only.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Platform/UI/AlertController.h"
#include "Platform/UI/Button.h"
#include "Platform/UI/Color.h"
#include "Platform/UI/Font.h"
#include "Platform/UI/TextField.h"

namespace loginscene {

// One of the app's faces ("Regular", "Medium", "Bold" ...) at a size; the system font where the face is missing.
ui::Font appFace(const std::string& face, double size);

// Text and placeholders of the form fields, in the body face.
void setFieldText(ui::TextField& field, const std::string& text, const ui::Color& color);
void setFieldPlaceholder(ui::TextField& field, const std::string& text, const ui::Color& color);
// A button title in the subhead face with the given letter spacing.
void setButtonTitle(ui::Button& button, const std::string& text, double spacing, const ui::Color& color);

// An alert with one OK button running `okAction`.
std::shared_ptr<ui::AlertController> okAlert(const std::string& title, const std::string& message,
                                             std::function<void()> okAction);
// An alert with OK (running `okAction`) and Cancel (only closing it).
std::shared_ptr<ui::AlertController> okCancelAlert(const std::string& title, const std::string& message,
                                                   std::function<void()> okAction);
// The forced-update alert: its one button opens the update link when it is a valid https address.
std::shared_ptr<ui::AlertController> forceUpdateAlert();

// The dimmed, blocking spinner over the key window while a login runs; one at most.
void showLoadingOverlay();
void hideLoadingOverlay();
bool isLoadingOverlayShown();
inline constexpr const char* loadingOverlayIdentifier = "LoginLoadingOverlay";

}  // namespace loginscene
