#pragma once
// The desktop's mail handler as tests see it: every mail the app handed on (a mailto: link through
// `Application::openURL`) since the recorder was made, read back into its recipients, subject and body. Reads
// what the application recorded, so it sees exactly the link the desktop would have been given. Not for
// product code.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace ui::testing {

class MailRecorder {
public:
    struct Mail {
        std::vector<std::string> recipients;
        std::string subject;
        std::string body;
        // The link as it was handed on.
        std::string url;
    };

    MailRecorder();

    // The mails handed on since the recorder was made, oldest first.
    std::vector<Mail> mails() const;
    std::optional<Mail> last() const;

    // A mailto: link read back; nothing for another kind of link or a malformed escape.
    static std::optional<Mail> read(const std::string& url);

private:
    std::size_t from_ = 0;
};

}  // namespace ui::testing
