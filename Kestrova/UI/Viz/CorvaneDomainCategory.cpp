/*
 * Wraps the app's enum in the library's generic category, which the domain lens then carries.
 */
#include "Kestrova/UI/Viz/CorvaneDomainCategory.h"

viz::DataCategoryRef makeDataCategory(CorvaneDomainCategory category) {
    return viz::EnumDataCategory<CorvaneDomainCategory>::make(category);
}

viz::LensType domainLens(CorvaneDomainCategory category) { return viz::LensType::domain(makeDataCategory(category)); }
