/*
 * Builds one carousel page in code: an image, a wrapping message under it, and the constraints
 * that share the page's height between them. Three constraints are kept as fields so that their
 * constants can be changed after the page is built; the others stay fixed.
 */
#include "Kestrova/Scenes/Welcome/LearningMessageView.h"

#include "Platform/UI/Drawing/Color.h"
#include "Platform/UI/Text/Font.h"

LearningMessageView::LearningMessageView(const ui::Rect& frame) : ui::View(frame) {}

std::shared_ptr<LearningMessageView> LearningMessageView::loadFromNib() {
    auto page = std::make_shared<LearningMessageView>();
    page->setBackgroundColor(ui::Color::clearColor());

    page->welcomeImageView = ui::ImageView::create();
    page->welcomeImageView->setContentMode(ui::ContentMode::scaleAspectFit);
    page->welcomeImageView->setTranslatesAutoresizingMaskIntoConstraints(false);
    page->welcomeImageView->setAccessibilityIdentifier("WelcomePageImage");
    page->addSubview(page->welcomeImageView);

    page->welcomeMessageLabel = ui::Label::create();
    page->welcomeMessageLabel->setNumberOfLines(0);
    page->welcomeMessageLabel->setTextColor(ui::Color::whiteColor());
    // If the named font cannot be found, the label keeps the font it already has.
    if (auto font = ui::Font::named("CorvaneObjektivApp-Medium", 20)) page->welcomeMessageLabel->setFont(*font);
    page->welcomeMessageLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    page->welcomeMessageLabel->setAccessibilityIdentifier("WelcomePageMessage");
    page->addSubview(page->welcomeMessageLabel);

    const auto& image = page->welcomeImageView;
    const auto& message = page->welcomeMessageLabel;
    // On a page 800 high the image's top sits at 400 - 70 = 330. With the default bottom margin of
    // 250 its bottom is at 550, so it is 220 high and the message starts at 570.
    page->topImageConstraint = image->topAnchor().constraintEqualTo(page->centerYAnchor(), -70);
    page->bottomImageConstraint =
        page->bottomAnchor().constraintEqualTo(image->bottomAnchor(), defaultBottomImageConstant);
    // The image fills down to its bottom margin unless the message needs the room: the message's own height (it
    // resists compression at 750) wins over the image's margin, and the image, which resists little, gives way.
    page->bottomImageConstraint->setPriority(740);
    image->setContentCompressionResistancePriority(250, ui::LayoutAxis::vertical);
    // The page's bottom is on the left, so a larger constant raises the message's lowest point. At
    // 0 on that 800-high page, a message 300 high must start by 500, which lifts the image's
    // bottom to 480 and leaves it 150 high.
    page->messageBottomConstraint = page->bottomAnchor().constraintGreaterThanOrEqualTo(message->bottomAnchor(), 0);
    for (const auto& constraint : {
             page->topImageConstraint,
             page->bottomImageConstraint,
             page->messageBottomConstraint,
             image->centerXAnchor().constraintEqualTo(page->centerXAnchor()),
             image->widthAnchor().constraintEqualToMultiplier(page->widthAnchor(), 0.8),
             message->topAnchor().constraintEqualTo(image->bottomAnchor(), 20),
             message->leadingAnchor().constraintEqualTo(page->leadingAnchor(), 36),
             page->trailingAnchor().constraintEqualTo(message->trailingAnchor(), 36),
         }) {
        constraint->setActive(true);
    }
    return page;
}
