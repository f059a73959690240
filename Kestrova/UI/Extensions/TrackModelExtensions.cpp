/*
 * Fetches the app image under the name that cardImageName gives the track's type.
 */
#include "Kestrova/UI/Extensions/TrackModelExtensions.h"

std::shared_ptr<ui::Image> getCardImage(TrackModel::TrackType type) { return ui::Image::named(cardImageName(type)); }
