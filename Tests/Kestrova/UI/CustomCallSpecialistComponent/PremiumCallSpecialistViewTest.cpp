/*
 * Checks the card's styled header and phone button, and the path of a tap from the button through
 * the card to its delegate. The strings read from the first card are kept and compared with a
 * second card made without a frame, so text and styling must not depend on the size at creation.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Kestrova/UI/CustomCallSpecialistComponent/PremiumCallSpecialistView.h"
#include "Kestrova/UI/Extensions/StringExtensions.h"
#include "Platform/Text/Text.h"
#include "Tests/Support/CallRecorder.h"

namespace {

class Calls final : public PremiumCallSpecialistViewDelegate {
public:
    testsupport::CallRecorder<> taps;
    void callButtonTapped() override { taps(); }
};

TEST(PremiumCallSpecialistView, ShowsTheUpperCaseHeaderAndTheNumberAndReportsEachTapOnce) {
    auto card = PremiumCallSpecialistView::create({0, 0, 343, 180});
    auto header = card->premiumHeaderLabel()->attributedText();
    ASSERT_TRUE(header);
    EXPECT_EQ(header->string(), platform::text::uppercased(localizedString("QK_PremiumValueProp_Scene_Title")));
    // The comparison above would still hold if the resource changed, since both sides read it; the
    // literal pins the text itself.
    EXPECT_EQ(header->string(), "PREMIUM");
    EXPECT_EQ(header->attributesAt(0).kern, 0.5);
    EXPECT_EQ(header->attributesAt(0).foregroundColor, ui::Color::rgba(0.2901961, 0.2901961, 0.2901961, 0.597683));
    auto title = card->callButton()->attributedTitle();
    ASSERT_TRUE(title);
    EXPECT_EQ(title->string(), localizedString("QK_Fraud_Specialist_PhoneNumber"));
    EXPECT_EQ(title->attributesAt(0).foregroundColor, ui::Color::whiteColor());
    EXPECT_FALSE(card->descriptionLabel()->text().empty());
    EXPECT_EQ(card->contentView()->superview().get(), card.get());

    card->callButton()->sendTap();  // no delegate: ignored
    auto delegate = std::make_shared<Calls>();
    card->delegate = delegate;
    card->callButton()->sendTap();
    // A count of one also shows that the tap sent before the delegate was set was dropped, not
    // held back and delivered later.
    EXPECT_EQ(delegate->taps.count(), 1u);

    // Made with an empty frame, as the rows do, it is set up the same way.
    auto empty = PremiumCallSpecialistView::create();
    EXPECT_EQ(empty->premiumHeaderLabel()->attributedText(), header);
    EXPECT_EQ(empty->callButton()->attributedTitle(), title);
}

}  // namespace
