#pragma once
// What the route from the full-name step hands the user-name step before showing it: the first name its greeting
// is built from, set before the step's view loads. The user-name step implements it; the route finds that screen
// through the storyboard registry.

#include <string>

class SignUpUserNameRouteInput {
public:
    virtual ~SignUpUserNameRouteInput() = default;
    virtual void setFirstName(const std::string& firstName) = 0;
};
