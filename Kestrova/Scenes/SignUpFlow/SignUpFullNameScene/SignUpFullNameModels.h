#pragma once
// The two names the full-name step hands its interactor, as typed.

#include <optional>
#include <string>

struct SignUpFullNameModel {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;

    bool operator==(const SignUpFullNameModel&) const = default;
};
