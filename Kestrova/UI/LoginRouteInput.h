#pragma once
// What a route may tell the login screen before showing it: whether it keeps from starting the biometric prompt
// when it appears (after the user chose to sign out, nothing should ask them to sign straight back in), and whether
// it shows no way back (at the end of a recovery road), and the user name to start with (the one a recovery road
// just found). The login screen implements it; openers find that screen through the storyboard registry.

#include <string>
#include <vector>

#include "Platform/UI/Text/Font.h"

class LoginRouteInput {
public:
    virtual ~LoginRouteInput() = default;
    virtual void setShouldntPromptLocalAuth(bool shouldntPrompt) = 0;
    virtual void setHideBackButton(bool hide) = 0;
    virtual void setUserName(const std::string& userName) = 0;
};

// The faces the login screen draws its first frame in, for the screen that opens it to have them drawn beforehand
// (ui::prepareFacesToDraw): that frame is the answer to the tap that opens the login screen.
std::vector<ui::Font> loginScreenFaces();
