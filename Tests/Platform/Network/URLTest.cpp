#include <gtest/gtest.h>

#include "Platform/Network/URL.h"
#include "Platform/Network/URLComponents.h"
#include "Platform/Network/URLRequest.h"

using platform::URL;
using platform::URLComponents;
using platform::URLQueryItem;

namespace {

using Items = std::vector<URLQueryItem>;

struct ParsedCase {
    const char* text;
    std::optional<std::string> scheme;
    std::optional<std::string> host;
    std::optional<int> port;
    std::string path;
    std::optional<std::string> query;
    std::optional<std::string> fragment;
};

}  // namespace

TEST(URL, ParsesTheWholeAddressIntoItsParts) {
    const ParsedCase cases[] = {
        {"https://api.example.com:8443/v1/users?name=a%20b&x#top", "https", "api.example.com", 8443, "/v1/users",
         "name=a%20b&x", "top"},
        {"http://127.0.0.1/", "http", "127.0.0.1", std::nullopt, "/", std::nullopt, std::nullopt},
        {"https://user:secret@host.test", "https", "host.test", std::nullopt, "", std::nullopt, std::nullopt},
        {"http://[::1]:8080/a%2Fb", "http", "::1", 8080, "/a/b", std::nullopt, std::nullopt},
        {"qk://login", "qk", "login", std::nullopt, "", std::nullopt, std::nullopt},
        {"mailto:someone@example.com", "mailto", std::nullopt, std::nullopt, "someone@example.com", std::nullopt,
         std::nullopt},
        {"/relative/path?q", std::nullopt, std::nullopt, std::nullopt, "/relative/path", "q", std::nullopt},
        {"example.com/privacy", std::nullopt, std::nullopt, std::nullopt, "example.com/privacy", std::nullopt,
         std::nullopt},
        {"http://h/caf%C3%A9", "http", "h", std::nullopt, "/café", std::nullopt, std::nullopt},
        {"http://h:/", "http", "h", std::nullopt, "/", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        auto url = URL::fromString(c.text);
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
    }
}

TEST(URL, TextThatIsNoAddressGivesNoURL) {
    const char* cases[] = {
        "",
        "http://exa mple.com/",
        "https://example.com/ä",
        "http://h/%zz",
        "http://h/%4",
        "http://h/?q=%",
        "http://h:65536/",
        "http://h:80a/",
        "http://a@b@c/",
        "http://[::1/",
        "http://h/<script>",
        "1http://h/",
        "a:b:c/d/\"",
        " http://h/",
        "http://h/\r\nX-Evil: 1",
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(URL::fromString(text).has_value());
        EXPECT_FALSE(URLComponents::fromString(text).has_value());
    }
}

TEST(URLComponents, DecodesQueryItemsInOrder) {
    struct Case {
        const char* query;
        Items items;
    };
    const Case cases[] = {
        {"a=1&b=2&a=3", {{"a", "1"}, {"b", "2"}, {"a", "3"}}},
        {"q=hello%20world", {{"q", "hello world"}}},
        {"q=a+b", {{"q", "a+b"}}},
        {"q=a%2Bb", {{"q", "a+b"}}},
        {"q=a%26b%3Dc", {{"q", "a&b=c"}}},
        {"q=x=y", {{"q", "x=y"}}},
        {"empty=&missing&=v", {{"empty", ""}, {"missing", std::nullopt}, {"", "v"}}},
        {"a&&b", {{"a", std::nullopt}, {"", std::nullopt}, {"b", std::nullopt}}},
        {"name=Ren%C3%A9e%20%E2%9C%93", {{"name", "Renée ✓"}}},
        // Escapes that decode to no UTF-8 text stay as written.
        {"bad=%FF%FE", {{"bad", "%FF%FE"}}},
        {"storyboardName=Login&viewControllerId=LoginViewController&isUITest=true",
         {{"storyboardName", "Login"}, {"viewControllerId", "LoginViewController"}, {"isUITest", "true"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto components = URLComponents::fromString(std::string("app://launch?") + c.query);
        ASSERT_TRUE(components.has_value());
        EXPECT_EQ(components->queryItems(), c.items);
    }
    EXPECT_EQ(URLComponents::fromString("http://h/")->queryItems(), std::nullopt);
    EXPECT_EQ(URLComponents::fromString("http://h/?")->queryItems(), Items{});
}

TEST(URLComponents, EncodesQueryItemsSoTheyReadBackUnchanged) {
    struct Case {
        Items items;
        const char* query;
    };
    const Case cases[] = {
        {{{"username", "jane.doe"}}, "username=jane.doe"},
        {{{"q", "a b"}}, "q=a%20b"},
        // "+" would read as a space to a form decoder.
        {{{"email", "jane+news@example.com"}}, "email=jane%2Bnews@example.com"},
        {{{"a&b", "c=d&e"}}, "a%26b=c%3Dd%26e"},
        {{{"name", "Renée"}}, "name=Ren%C3%A9e"},
        {{{"empty", ""}, {"missing", std::nullopt}}, "empty=&missing"},
        {{{"pct", "100%"}, {"hash", "#1"}, {"semi", "a;b"}}, "pct=100%25&hash=%231&semi=a%3Bb"},
        {{{"path", "/a/b?c:d@e"}}, "path=/a/b?c:d@e"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        auto components = *URLComponents::fromString("https://id.example.com/deleteuser");
        components.setQueryItems(c.items);
        EXPECT_EQ(components.percentEncodedQuery(), c.query);
        auto url = components.url();
        ASSERT_TRUE(url.has_value());
        EXPECT_EQ(url->absoluteString(), std::string("https://id.example.com/deleteuser?") + c.query);
        EXPECT_EQ(URLComponents(*url).queryItems(), c.items);
    }
}

TEST(URLComponents, SettingOrRemovingQueryItemsKeepsTheRestOfTheAddress) {
    auto components = *URLComponents::fromString("https://graph.test/base?old=1#frag");
    components.setPath("/v1.0/me");
    components.setQueryItems(Items{{"a", "1"}});
    EXPECT_EQ(components.string(), "https://graph.test/v1.0/me?a=1#frag");
    components.setQueryItems(Items{});
    EXPECT_EQ(components.string(), "https://graph.test/v1.0/me?#frag");
    components.setQueryItems(std::nullopt);
    components.setFragment(std::nullopt);
    EXPECT_EQ(components.string(), "https://graph.test/v1.0/me");
}

TEST(URLComponents, BuildsAnAddressFromPiecesAndEncodesThem) {
    URLComponents components;
    components.setScheme("http");
    components.setHost("127.0.0.1");
    components.setPort(8080);
    components.setPath("/a folder/ü");
    components.setFragment("part two");
    EXPECT_EQ(components.string(), "http://127.0.0.1:8080/a%20folder/%C3%BC#part%20two");
    EXPECT_EQ(components.path(), "/a folder/ü");
    EXPECT_EQ(components.url()->path(), "/a folder/ü");

    components.setHost("::1");
    EXPECT_EQ(components.string(), "http://[::1]:8080/a%20folder/%C3%BC#part%20two");
}

TEST(URLComponents, PiecesThatFormNoAddressGiveNoURL) {
    auto relativePathAfterHost = *URLComponents::fromString("https://h.test");
    relativePathAfterHost.setPath("v1/me");
    EXPECT_EQ(relativePathAfterHost.url(), std::nullopt);

    URLComponents badScheme;
    badScheme.setScheme("1http");
    badScheme.setHost("h.test");
    EXPECT_EQ(badScheme.url(), std::nullopt);

    URLComponents doubleSlashWithoutHost;
    doubleSlashWithoutHost.setPath("//etc");
    EXPECT_EQ(doubleSlashWithoutHost.url(), std::nullopt);

    URLComponents colonInFirstSegment;
    colonInFirstSegment.setPath("a:b");
    EXPECT_EQ(colonInFirstSegment.url(), std::nullopt);

    EXPECT_EQ(URLComponents().url(), std::nullopt);
}

TEST(URLRequest, HeaderFieldsKeepTheirOrderAndIgnoreCase) {
    platform::URLRequest request(*URL::fromString("https://h.test/"));
    EXPECT_EQ(request.httpMethod, "GET");
    EXPECT_EQ(request.timeoutInterval, 60.0);
    request.setValue("application/json", "Accept");
    request.setValue("Bearer one", "Authorization");
    request.setValue("text/plain", "Content-Type");
    request.setValue("Bearer two", "authorization");
    EXPECT_EQ(request.value("AUTHORIZATION"), "Bearer two");
    using Fields = std::vector<std::pair<std::string, std::string>>;
    EXPECT_EQ(
        request.allHTTPHeaderFields().fields(),
        (Fields{{"Accept", "application/json"}, {"authorization", "Bearer two"}, {"Content-Type", "text/plain"}}));
    request.setValue(std::nullopt, "ACCEPT");
    EXPECT_EQ(request.value("Accept"), std::nullopt);
    request.addValue("gzip", "Accept-Encoding");
    request.addValue("br", "accept-encoding");
    EXPECT_EQ(request.value("Accept-Encoding"), "gzip, br");
}
