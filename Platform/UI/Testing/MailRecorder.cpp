/*
 * Turns the links the application recorded back into mails a test can inspect. A recorder keeps
 * nothing but a starting index into the application's list, and each question reads the list again
 * from there, so a mail sent after one call shows up in the next. Links that do not read as mail
 * are passed over.
 */
#include "Platform/UI/Testing/MailRecorder.h"

#include "Platform/UI/App/Application.h"

namespace ui::testing {

namespace {
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// `%20` becomes 2 * 16 + 0 = 32, a space. A percent sign without two hex digits after it fails the
// whole text, and a plus sign stays a plus.
std::optional<std::string> percentDecoded(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out.push_back(text[i]);
            continue;
        }
        if (i + 2 >= text.size()) return std::nullopt;
        int high = hexValue(text[i + 1]), low = hexValue(text[i + 2]);
        if (high < 0 || low < 0) return std::nullopt;
        out.push_back(static_cast<char>(high * 16 + low));
        i += 2;
    }
    return out;
}

// Mail text keeps CR LF line ends on the wire; the app wrote line feeds.
std::string withLineFeeds(std::string text) {
    for (std::size_t at = text.find("\r\n"); at != std::string::npos; at = text.find("\r\n", at)) text.erase(at, 1);
    return text;
}
}  // namespace

// Whatever was opened earlier lies before this index. It stays right as long as the application's
// list only grows.
MailRecorder::MailRecorder() : from_(Application::shared().openedURLs().size()) {}

std::vector<MailRecorder::Mail> MailRecorder::mails() const {
    std::vector<Mail> out;
    const auto& opened = Application::shared().openedURLs();
    for (std::size_t i = from_; i < opened.size(); ++i)
        if (auto mail = read(opened[i])) out.push_back(std::move(*mail));
    return out;
}

std::optional<MailRecorder::Mail> MailRecorder::last() const {
    auto all = mails();
    if (all.empty()) return std::nullopt;
    return all.back();
}

std::optional<MailRecorder::Mail> MailRecorder::read(const std::string& url) {
    const std::string scheme = "mailto:";
    if (url.rfind(scheme, 0) != 0) return std::nullopt;
    Mail mail;
    mail.url = url;
    auto query = url.find('?', scheme.size());
    auto to = percentDecoded(
        url.substr(scheme.size(), query == std::string::npos ? std::string::npos : query - scheme.size()));
    if (!to) return std::nullopt;
    // `ann,bob` gives two recipients; a link with nothing between the scheme and the `?` gives
    // none.
    for (std::size_t start = 0; !to->empty() && start <= to->size();) {
        auto comma = to->find(',', start);
        mail.recipients.push_back(to->substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    if (query == std::string::npos) return mail;
    std::string fields = url.substr(query + 1);
    // The fields are split before their values are decoded, so an escaped `%26` stays part of its
    // value. A field without an equals sign is skipped. An unknown name is ignored, though a bad
    // escape in its value still fails the link. Of a repeated field the last one counts.
    for (std::size_t start = 0; start <= fields.size();) {
        auto amp = fields.find('&', start);
        auto field = fields.substr(start, amp == std::string::npos ? std::string::npos : amp - start);
        auto equals = field.find('=');
        if (equals != std::string::npos) {
            auto value = percentDecoded(field.substr(equals + 1));
            if (!value) return std::nullopt;
            auto name = field.substr(0, equals);
            if (name == "subject") mail.subject = withLineFeeds(*value);
            else if (name == "body") mail.body = withLineFeeds(*value);
        }
        if (amp == std::string::npos) break;
        start = amp + 1;
    }
    return mail;
}

}  // namespace ui::testing
