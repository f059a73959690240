#pragma once
// A discovered account's domain category as the sphere library sees it: a data category and a domain lens.

#include "Kestrova/Core/Models/CorvaneDomainCategory.h"
#include "KestrovaViz/Models/DataCategory.h"
#include "KestrovaViz/Models/LensType.h"

viz::DataCategoryRef makeDataCategory(CorvaneDomainCategory category);
// The domain lens carrying the category.
viz::LensType domainLens(CorvaneDomainCategory category);
