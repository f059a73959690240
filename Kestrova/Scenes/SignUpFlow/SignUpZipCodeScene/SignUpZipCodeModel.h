#pragma once
// The ZIP-code step's model, shared by its screen and interactor: the five-digit entry the screen last
// completed, a state the step leaves empty (the state goes to the sign-up record), and the inline error text of
// a refused code.

#include <memory>
#include <optional>
#include <string>

class SignUpZipCodeModel final {
public:
    static std::shared_ptr<SignUpZipCodeModel> create() { return std::make_shared<SignUpZipCodeModel>(); }

    std::optional<std::string> zipCode;
    std::optional<std::string> state;
    std::optional<std::string> error;
};
