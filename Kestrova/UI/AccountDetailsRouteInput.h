#pragma once
// What a route hands a new account page before showing it: the account to show. The account details screen
// implements it; routes reach that screen only through the storyboard registry.

#include <memory>
#include <string>
#include <vector>

#include "Platform/UI/Text/Font.h"

class AccountModel;

class AccountDetailsRouteInput {
public:
    virtual ~AccountDetailsRouteInput() = default;
    virtual void setSelectedAccountDetails(std::shared_ptr<AccountModel> account) = 0;
};

// The faces an account page draws its text in, for a screen that opens one to have them drawn beforehand
// (ui::prepareFacesToDraw): the page's first frame is the answer to the tap that opens it.
std::vector<ui::Font> accountPageFaces();
// The assets its first frame may draw (ui::prepareNamedImagesToDraw): the bar's arrow, the favourite star and each
// category's icon.
std::vector<std::string> accountPageImages();
