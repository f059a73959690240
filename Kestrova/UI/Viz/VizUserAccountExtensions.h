#pragma once
// The library's account record seen in the app's own categories: its lenses
// cast back to the app's enumerations (absent when a lens is of another kind or
// carries another type), personal-data questions, the initial and the logo
// cache key. Computed on every call from the record; nothing is kept.

#include <optional>
#include <string>

#include "KestrovaViz/Models/VizUserAccount.h"
#include "Kestrova/UI/Viz/CorvaneDomainCategory.h"
#include "Kestrova/UI/Viz/CorvaneEmailCategory.h"
#include "Kestrova/UI/Viz/CorvanePersonalDataCategory.h"

enum class CorvaneStatusCategory;

std::optional<CorvaneDomainCategory> corvaneDomainCategory(const viz::VizUserAccount& account);
std::optional<CorvaneEmailCategory> corvaneEmailCategory(const viz::VizUserAccount& account);
std::optional<CorvaneStatusCategory> corvaneStatusCategory(const viz::VizUserAccount& account);
// A personal-data lens carrying this app category, among the account's items.
bool hasPersonalData(const viz::VizUserAccount& account, CorvanePersonalDataCategory category);
bool hasSharedPersonalData(const viz::VizUserAccount& account);
// The first character of the name in upper case; "" without a name.
std::string firstLetterUppercase(const viz::VizUserAccount& account);
// The object id: logos are cached per account, not per address.
std::string logoUrlForCaching(const viz::VizUserAccount& account);
