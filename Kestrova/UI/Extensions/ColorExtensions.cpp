/*
 * Builds colours from fixed components; most are given as 0 to 255 and scaled to the 0 to 1 range
 * the platform colour takes. Some entries share a value, so changing one of them does not always
 * change its twin.
 */
#include "Kestrova/UI/Extensions/ColorExtensions.h"

namespace {
// Components as the designers give them, 0 to 255.
ui::Color rgb255(int red, int green, int blue, double alpha = 1.0) {
    // Dividing by 255.0 keeps the fraction, where integer division would turn 74 into 0; as it is,
    // 74 gives about 0.29.
    return ui::Color::rgba(red / 255.0, green / 255.0, blue / 255.0, alpha);
}
}  // namespace

namespace palette {

ui::Color grayBorderColor(double alpha) { return rgb255(74, 74, 74, alpha); }
ui::Color lightBlue() { return rgb255(36, 121, 247); }
ui::Color ui1() { return rgb255(0, 8, 55); }
ui::Color ui2() { return rgb255(24, 46, 161); }
ui::Color ui3() { return rgb255(55, 106, 251); }
ui::Color ui4() { return rgb255(115, 152, 255); }
ui::Color ui5() { return rgb255(175, 191, 252); }
ui::Color ui6() { return rgb255(255, 6, 77); }
// Repeats the components of ui6, so the two must be changed together.
ui::Color ui6WithAlpha(double alpha) { return rgb255(255, 6, 77, alpha); }
ui::Color ui7() { return rgb255(255, 103, 139); }
ui::Color ui8() { return rgb255(148, 214, 10); }
ui::Color ui8WithAlpha(double alpha) { return rgb255(148, 214, 10, alpha); }
ui::Color ui9() { return rgb255(255, 135, 6); }
ui::Color ui10() { return rgb255(16, 30, 106); }
ui::Color ui15() { return rgb255(0, 37, 115); }
ui::Color ui25() { return rgb255(17, 118, 166); }
ui::Color ui35() { return rgb255(182, 31, 67); }
ui::Color ui45() { return rgb255(146, 120, 47); }
ui::Color t1() { return rgb255(66, 70, 74); }
ui::Color t2() { return rgb255(119, 122, 127); }
ui::Color t3() { return ui::Color::white(1.0, 1.0); }
ui::Color bg1() { return rgb255(238, 241, 247); }
ui::Color bg3() { return rgb255(239, 239, 243); }
ui::Color azure() { return rgb255(8, 174, 255); }
// Follows azure, so a change there shows here too.
ui::Color topicBlueColor() { return azure(); }
ui::Color darkSkyBlue() { return rgb255(69, 188, 229); }
ui::Color yellowOrange() { return rgb255(249, 176, 0); }
ui::Color gold() { return rgb255(176, 145, 57); }
// The same components as ui3, written out separately.
ui::Color basicBlue() { return rgb255(55, 106, 251); }
ui::Color basicBlueLight() { return rgb255(119, 161, 253); }
// Half-transparent black, so the grey that shows depends on the background.
ui::Color grayText() { return rgb255(0, 0, 0, 0.5); }

}  // namespace palette
