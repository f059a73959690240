#pragma once
// The activity cards' type icons, drawn in code at twice the point size, 24 points square: "add" (connect another
// mailbox), "breachIcon" (a breach alert) and "accountSyncMini" (the footprint's growth). Any other name is the
// package's image of that name. Main thread only.

#include <memory>
#include <string>

#include "Platform/UI/Drawing/Image.h"

std::shared_ptr<ui::Image> activityIcon(const std::string& name);
