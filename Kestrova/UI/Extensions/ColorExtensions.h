#pragma once
// The app's named colours, the vocabulary screens use instead of component values. Each call builds a new
// colour; nothing is cached. Alpha arguments pass through unclamped.

#include "Platform/UI/Drawing/Color.h"

namespace palette {

ui::Color grayBorderColor(double alpha = 1.0);
ui::Color lightBlue();
ui::Color ui1();
ui::Color ui2();
ui::Color ui3();
ui::Color ui4();
ui::Color ui5();
ui::Color ui6();
ui::Color ui6WithAlpha(double alpha);
ui::Color ui7();
ui::Color ui8();
ui::Color ui8WithAlpha(double alpha);
ui::Color ui9();
ui::Color ui10();
ui::Color ui15();
ui::Color ui25();
ui::Color ui35();
ui::Color ui45();
ui::Color t1();
ui::Color t2();
ui::Color t3();
ui::Color bg1();
ui::Color bg3();
ui::Color azure();
ui::Color topicBlueColor();
ui::Color darkSkyBlue();
ui::Color yellowOrange();
ui::Color gold();
ui::Color basicBlue();
ui::Color basicBlueLight();
ui::Color grayText();

}  // namespace palette
