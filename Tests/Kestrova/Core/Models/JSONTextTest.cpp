#include <gtest/gtest.h>

#include <string>

#include "Kestrova/Core/Models/JSONText.h"

using nlohmann::json;

namespace {

// The checked text must never accept what the JSON library refuses, and must read the same value.
TEST(JSONText, AcceptsExactlyWhatTheLibraryParses) {
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // clang-format off
    const std::string texts[] = {
        R"({"a": [1, -0, 2.50, true, false, null, "x"], "b": {}})",
        " \n\t{\"a\":1} \r\n",
        "\"fragment\"", "42", "-7", "0.5", "null",
        R"("\"\\\/\b\f\n\r\t\u00e9\ud83d\ude00")",
        "\"caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80\"",
        // Not JSON, or not JSON the library takes.
        "", "{", "}", "[1,]", R"({"a":1,})", R"({"a" 1})", "{'a':1}", "01", "-", "1.", ".5", "+1", "tru", "nul",
        "{} x", "[] []", "\"\\x\"", "\"\\u12G4\"", "\"\\uDC00\"", "\"\\uD800x\"", "\"\\uD800\\u0041\"",
        "\"tab\there\"", std::string("\"nul\0l\"", 7), "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF5\x80\x80\x80\"",
        "\"\xE2\x82\"", "\"\x80\"", "1e400", "1E400", "[1e-400]",
        // JSON the check leaves to the library.
        "1e5", "[1.5E+3]", "\xEF\xBB\xBF{}", deep,
    };
    // clang-format on
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        auto parsed = JSONText::parse(text);
        ASSERT_EQ(parsed.has_value(), json::accept(text));
        if (!parsed) continue;
        EXPECT_EQ(parsed->json(), json::parse(text));
        if (parsed->text()) {
            EXPECT_TRUE(jsontext::isCertainlyValid(text));
        }
    }
    EXPECT_TRUE(JSONText::parse(R"({"a":[1,2]})")->text());
    EXPECT_FALSE(JSONText::parse("1e5")->text()) << "kept as the parsed value";
}

TEST(JSONText, MembersAreFoundInTheTextAsTheParsedValueHasThem) {
    const std::string text =
        R"({"a": "}\"{", "body": [1, {"x": "]"}], "n": 3, "body": {"last": "wins \\"}, "b\u006fdy2": 1})";
    auto reply = JSONText::parse(text);
    ASSERT_TRUE(reply && reply->text());
    EXPECT_TRUE(reply->isObject());
    auto body = reply->member("body");
    ASSERT_TRUE(body);
    ASSERT_TRUE(body->text());
    EXPECT_EQ(body->json(), json::parse(text)["body"]);
    EXPECT_EQ(reply->member("n")->json(), 3);
    EXPECT_EQ(reply->member("body2")->json(), 1);
    EXPECT_FALSE(reply->member("missing"));
    EXPECT_FALSE(JSONText::parse("[1]")->isObject());
    EXPECT_FALSE(JSONText::parse("[1]")->member("body"));

    // A value that was parsed already answers the same.
    JSONText parsed(json::parse(text));
    EXPECT_EQ(parsed.member("body")->json(), body->json());
}

bool secret(std::string_view key) { return key == "password" || key == "token"; }

TEST(JSONText, RedactedTextHidesSecretMembersAtAnyDepth) {
    auto reply = JSONText::parse(R"({"user": "ann", "password": "hunter2",
        "nested": [{"token": {"deep": "t-1"}, "note": "a \"token\": x"}, "password"],
        "pass\u0077ord": "escaped-key-secret"})");
    ASSERT_TRUE(reply && reply->text());
    auto redacted = reply->redactedText(secret);
    EXPECT_EQ(json::parse(redacted), json::parse(R"({"user": "ann", "password": "<hidden>",
        "nested": [{"token": "<hidden>", "note": "a \"token\": x"}, "password"]})"));
    for (const char* leaked : {"hunter2", "t-1", "escaped-key-secret"}) {
        EXPECT_EQ(redacted.find(leaked), std::string::npos) << leaked;
    }
}

TEST(JSONText, ANulByteIsNeverJSON) {
    // The JSON library alone stops at the NUL and takes what came before it.
    for (const std::string& text : {std::string("[1]\0garbage", 11), std::string("{\"a\":1} \0", 9),
                                    std::string("\0", 1), std::string("1e5\0", 4)}) {
        EXPECT_FALSE(JSONText::parse(text)) << text.size();
    }
}

TEST(JSONText, LogTextOfAnyDepthOrLengthIsRedactedAndShort) {
    // Deeper than the check reads, so the library parsed it and the line comes from the parsed value.
    const std::string nested = std::string(1000, '[') + std::string(1000, ']');
    auto deep = JSONText::parse(R"({"password": "hunter2", "list": )" + nested + "}");
    ASSERT_TRUE(deep);
    EXPECT_FALSE(deep->text());
    EXPECT_EQ(deep->logText(secret, 4096), R"({"list":)" + nested + R"(,"password":"<hidden>"})");

    auto deeper = JSONText::parse(std::string(100000, '[') + std::string(100000, ']'));
    ASSERT_TRUE(deeper);
    auto line = deeper->logText(secret, 4096);
    EXPECT_EQ(line, std::string(4096, '[') + "\u2026 (cut)");

    // A long reply kept as text is cut too, between characters.
    std::string long_ = "\"x";
    for (int i = 0; i < 50000; ++i) long_ += "\xC3\xA9";
    auto text = JSONText::parse(long_ + "\"");
    ASSERT_TRUE(text && text->text());
    line = text->logText(secret, 4096);
    EXPECT_LE(line.size(), 4096u + 16);
    EXPECT_EQ(line.rfind("\"x\xC3\xA9", 0), 0u);
    EXPECT_NO_THROW((void)json(line).dump()) << "the cut leaves whole UTF-8 characters";
}

}  // namespace
