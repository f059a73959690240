#pragma once
// The picture side of a learning-center track.

#include <memory>

#include "Kestrova/Core/Models/TrackModel.h"
#include "Platform/UI/Drawing/Image.h"

// The kind's card picture, or null when the app's images lack it.
std::shared_ptr<ui::Image> getCardImage(TrackModel::TrackType type);
