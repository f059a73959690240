/*
 * Assembles one page of the welcome carousel: a picture over the upper half, with a title and a
 * message below it. The loader returns the page with its styling and constraints but without
 * picture or texts, which are set through its public members. A page made by the constructor alone
 * has none of these subviews.
 */
#include "Kestrova/Scenes/PremiumUserWelcome/PremiumCarouselView.h"

#include "Kestrova/UI/DefaultFont.h"
#include "Kestrova/UI/Extensions/FontExtensions.h"
#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Layout/LayoutConstraint.h"

PremiumCarouselView::PremiumCarouselView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<PremiumCarouselView> PremiumCarouselView::loadFromNib() {
    auto page = std::make_shared<PremiumCarouselView>();
    page->setBackgroundColor(ui::Color::clearColor());
    page->setClipsToBounds(true);

    page->imageView = ui::ImageView::create();
    // Keeps a picture that is larger than the upper half from being drawn over the title.
    page->imageView->setClipsToBounds(true);
    page->imageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    page->imageView->setAccessibilityIdentifier("PremiumWelcomePageImage");
    page->addSubview(page->imageView);

    page->titleLabel = ui::Label::create();
    page->titleLabel->setNumberOfLines(0);
    page->titleLabel->setTextAlignment(ui::TextAlignment::center);
    page->titleLabel->setTextColor(ui::Color::whiteColor());
    page->titleLabel->setFont(appFont(DefaultFont::bold, 24));
    page->titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    page->titleLabel->setAccessibilityIdentifier("PremiumWelcomePageTitle");
    page->addSubview(page->titleLabel);

    // Only wrapping and font are fixed here; colour and alignment stay at the label's defaults,
    // unlike those of the title.
    page->messageLabel = ui::Label::create();
    page->messageLabel->setNumberOfLines(0);
    page->messageLabel->setFont(appFont(DefaultFont::regular, 16));
    page->messageLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    page->messageLabel->setAccessibilityIdentifier("PremiumWelcomePageMessage");
    page->addSubview(page->messageLabel);

    const auto& image = page->imageView;
    const auto& title = page->titleLabel;
    const auto& message = page->messageLabel;
    // The picture's height follows the page: on a page 600 high it takes 300, and the title starts
    // at 328. On a width of 375 the title gets 311 points and the message 303. Nothing ties the
    // message to the page's bottom, so the page needs its height from outside, and a text too long
    // for it is clipped.
    for (const auto& constraint : {
             image->topAnchor().constraintEqualTo(page->topAnchor()),
             image->leadingAnchor().constraintEqualTo(page->leadingAnchor()),
             image->trailingAnchor().constraintEqualTo(page->trailingAnchor()),
             image->heightAnchor().constraintEqualToMultiplier(page->heightAnchor(), 0.5),
             title->topAnchor().constraintEqualTo(image->bottomAnchor(), 28),
             title->leadingAnchor().constraintEqualTo(page->leadingAnchor(), 32),
             title->trailingAnchor().constraintEqualTo(page->trailingAnchor(), -32),
             message->topAnchor().constraintEqualTo(title->bottomAnchor(), 14),
             message->leadingAnchor().constraintEqualTo(page->leadingAnchor(), 36),
             message->trailingAnchor().constraintEqualTo(page->trailingAnchor(), -36),
         }) {
        constraint->setActive(true);
    }
    return page;
}
