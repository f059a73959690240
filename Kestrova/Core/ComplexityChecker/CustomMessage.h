#pragma once
// One feedback row under a labelled text input: a rule still to be met, met, broken, or a plain hint. A value
// built by the rule checkers and screens; drawing it is the text input's business.

#include <string>
#include <utility>

#include "Kestrova/Core/Export.h"

class KESTROVA_APP_CORE_API CustomMessage final {
public:
    enum class MessageType { requirement, success, failure, hint };

    CustomMessage(std::string message, MessageType status) : message_(std::move(message)), errorStatus_(status) {}

    const std::string& message() const { return message_; }
    MessageType errorStatus() const { return errorStatus_; }

private:
    std::string message_;
    MessageType errorStatus_;
};
