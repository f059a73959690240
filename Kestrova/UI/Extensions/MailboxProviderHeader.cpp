/*
 * Builds the header's views and places them in two separate steps. make creates them and adds them
 * to the root, but gives only the root a frame; layout then has to run, and again whenever the
 * width or the safe area's top changes.
 */
#include "Kestrova/UI/Extensions/MailboxProviderHeader.h"

#include <algorithm>

#include "Kestrova/UI/Extensions/ViewExtensions.h"
#include "Platform/UI/App/Application.h"
#include "Platform/UI/Drawing/Image.h"

namespace mailboxheader {

std::shared_ptr<ui::Label> whiteLabel(double size, ui::Font::Weight weight, const std::string& identifier) {
    auto label = ui::Label::create();
    label->setFont(ui::Font::systemFont(size, weight));
    label->setTextColor(ui::Color::whiteColor());
    label->setAccessibilityIdentifier(identifier);
    return label;
}

Views make(const std::string& prefix) {
    Views views;
    views.root = ui::View::create(ui::Rect({0, 0}, ui::Application::shared().deviceProfile().screenSize));
    setBlueGradient(*views.root);
    views.backButton = ui::Button::create(ui::Button::Type::custom);
    views.backButton->setImage(ui::Image::named("whiteBackArrow"));
    views.backButton->setAccessibilityIdentifier(prefix + "BackButton");
    views.icon = ui::ImageView::create();
    views.icon->setContentMode(ui::ContentMode::scaleAspectFit);
    views.icon->setAccessibilityIdentifier(prefix + "ProviderLogo");
    views.name = whiteLabel(28, ui::Font::Weight::bold, prefix + "ProviderName");
    views.name->setTextAlignment(ui::TextAlignment::center);
    // The casts give the list one element type, which the loop needs because the pointers differ
    // in type.
    for (const auto& view :
         {std::static_pointer_cast<ui::View>(views.backButton), std::static_pointer_cast<ui::View>(views.icon),
          std::static_pointer_cast<ui::View>(views.name)})
        views.root->addSubview(view);
    return views;
}

void layout(const Views& views, double width, double top) {
    views.backButton->setFrame({8, top + 4, 44, 44});
    // Centred: a width of 390 puts the left edge at 159.
    views.icon->setFrame({(width - 72) / 2, top + 64, 72, 72});
    // The name ends at top + 188, 4 points above belowName. The lower bound keeps its width from
    // going negative on pages narrower than 64.
    views.name->setFrame({sideInset, top + 152, std::max(0.0, width - 2 * sideInset), 36});
}

}  // namespace mailboxheader
