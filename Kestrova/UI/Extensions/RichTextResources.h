#pragma once
// Rich-text resources of the app package, read by name.

#include <optional>
#include <string>

#include "Platform/Foundation/Bundle.h"
#include "Platform/UI/Text/AttributedString.h"

// The styled text of the package resource "<resourceName>.rtf"; absent, silently, when it is missing,
// unreadable or not RTF.
std::optional<ui::AttributedString> readFromRTF(const std::string& resourceName,
                                                const platform::Bundle& bundle = platform::Bundle::main());
