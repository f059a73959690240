#pragma once
// One step of a pan of the globe: when it happened, the angle it turned the
// globe by (as the globe scales it) and the axis it turned about. The globe
// keeps recent samples to derive the spin that follows the lifted finger.

#include <memory>

#include "KestrovaViz/Export.h"
#include "KestrovaViz/Extensions/Vector3.h"
#include "Platform/Time/Date.h"

namespace viz {

class KESTROVA_VIZ_API RotationalSpeedSample final {
public:
    static std::shared_ptr<RotationalSpeedSample> create() { return std::make_shared<RotationalSpeedSample>(); }
    RotationalSpeedSample() : date(platform::Date::now()) {}
    RotationalSpeedSample(const RotationalSpeedSample&) = delete;
    RotationalSpeedSample& operator=(const RotationalSpeedSample&) = delete;

    platform::Date date;
    float rotationalSpeed = 0;
    Vector3 rotateAxes;
};

}  // namespace viz
