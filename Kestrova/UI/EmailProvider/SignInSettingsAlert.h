#pragma once
// The alert a provider's sign-in shows instead of starting when this build lacks its settings (a deployment's
// client ids are not shipped): it names the setting that is missing and the file it is set in, so the button
// never just does nothing. Main thread only.

#include <memory>
#include <string>

namespace ui {
class ViewController;
}

// `provider` names the sign-in ("Google"), `missing` the setting ("the Google client ID (emailProviders › gmail ›
// clientID)"), `file` the settings file. Nothing when there is no screen to show it over.
void showSignInNotSetUp(const std::shared_ptr<ui::ViewController>& over, const std::string& provider,
                        const std::string& missing, const std::string& file);
