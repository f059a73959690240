#pragma once
// The library's Unicode text rules: the one normal form in which raw category
// texts are compared and hashed (canonically equivalent texts count as one),
// and the first user-perceived character of a text.

#include <string>

#include "KestrovaViz/Export.h"

namespace viz {

KESTROVA_VIZ_API std::string canonicalText(const std::string& text);
// The first extended grapheme cluster, whole; "" for an empty text.
KESTROVA_VIZ_API std::string firstCharacter(const std::string& text);

}  // namespace viz
