#pragma once
// The top of the screens that sign in to a mailbox by password: a blue gradient page with a back arrow, the
// provider's logo and its name, laid out the same way on each. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Views/Button.h"
#include "Platform/UI/Text/Font.h"
#include "Platform/UI/Views/ImageView.h"
#include "Platform/UI/Views/Label.h"
#include "Platform/UI/Views/View.h"

namespace mailboxheader {

// How far text stands in from the page's sides.
inline constexpr double sideInset = 32;
// Where the first line below the name starts, measured from the top of the safe area.
inline constexpr double belowName = 192;

// A white label of the app's system font, found by `identifier`.
std::shared_ptr<ui::Label> whiteLabel(double size, ui::Font::Weight weight, const std::string& identifier);

struct Views {
    std::shared_ptr<ui::View> root;
    std::shared_ptr<ui::Button> backButton;
    std::shared_ptr<ui::ImageView> icon;
    std::shared_ptr<ui::Label> name;
};

// The page, with the back arrow, logo and name added to it; their identifiers start with `prefix`.
Views make(const std::string& prefix);

// Places the back arrow, logo and name in a page of the given width below a safe area starting at `top`.
void layout(const Views& views, double width, double top);

}  // namespace mailboxheader
