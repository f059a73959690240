#pragma once
// One category of personal data that an account holds, with the data fields
// the data service names for it, and whether the site shares it with others.

#include <string>
#include <vector>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Models/LensType.h"

namespace viz {

class KESTROVA_VIZ_API PersonalData {
public:
    PersonalData(LensType category, std::vector<std::string> fields, bool shared = false)
        : fields(std::move(fields)), category_(std::move(category)), shared_(shared) {}

    const LensType& category() const { return category_; }
    bool shared() const { return shared_; }

    std::vector<std::string> fields;

private:
    LensType category_;
    bool shared_;
};

}  // namespace viz
