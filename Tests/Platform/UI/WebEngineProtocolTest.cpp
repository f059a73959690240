// The frames our process and the web engine's process trade: what arrives in pieces is put together whole, and
// what is not a frame (too long, empty, fields cut short) is refused rather than read past.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "Platform/UI/Private/WebEngineProtocol.h"

namespace {

using namespace ui::detail::webprocess;

std::vector<std::uint8_t> loadFrame(std::uint32_t page, const std::string& url) {
    Writer message(Kind::load);
    message.u32(page).text(url);
    return message.frame();
}

TEST(WebEngineProtocol, PutsFramesTogetherHoweverTheBytesArrive) {
    auto first = loadFrame(7, "https://example.com/a");
    Writer second(Kind::show);
    second.u32(9).u64(0x1234567890abcdefULL).i32(-5).flag(true);
    std::vector<std::uint8_t> stream = first;
    stream.insert(stream.end(), second.frame().begin(), second.frame().end());

    // One byte at a time: nothing until a frame is whole, then each in order.
    FrameBuffer buffer;
    std::vector<std::vector<std::uint8_t>> frames;
    for (auto byte : stream) {
        buffer.append(&byte, 1);
        while (auto frame = buffer.next()) frames.push_back(*frame);
    }
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_FALSE(buffer.broken());

    Reader load(frames[0]);
    EXPECT_EQ(load.kind(), Kind::load);
    EXPECT_EQ(load.u32(), 7u);
    EXPECT_EQ(load.text(), "https://example.com/a");
    EXPECT_TRUE(load.ok());

    Reader show(frames[1]);
    EXPECT_EQ(show.kind(), Kind::show);
    EXPECT_EQ(show.u32(), 9u);
    EXPECT_EQ(show.u64(), 0x1234567890abcdefULL);
    EXPECT_EQ(show.i32(), -5);
    EXPECT_TRUE(show.flag());
    EXPECT_TRUE(show.ok());
}

TEST(WebEngineProtocol, RefusesALengthThatIsNoFrame) {
    const std::uint32_t lengths[] = {0, maxFrameBytes + 1, 0xffffffffu};
    for (auto length : lengths) {
        SCOPED_TRACE(length);
        std::vector<std::uint8_t> bytes;
        for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
        bytes.push_back(static_cast<std::uint8_t>(Kind::load));
        FrameBuffer buffer;
        buffer.append(bytes.data(), bytes.size());
        EXPECT_FALSE(buffer.next());
        EXPECT_TRUE(buffer.broken());
        // And stays refused: what follows cannot be told apart from the bad frame's body.
        auto good = loadFrame(1, "https://example.com/");
        buffer.append(good.data(), good.size());
        EXPECT_FALSE(buffer.next());
    }
}

TEST(WebEngineProtocol, AFieldCutShortMarksTheFrameBadAndReadsNothingPastIt) {
    // A text that claims more bytes than its frame holds.
    Writer message(Kind::load);
    message.u32(3).u32(1000);
    auto frame = message.frame();
    FrameBuffer buffer;
    buffer.append(frame.data(), frame.size());
    auto whole = buffer.next();
    ASSERT_TRUE(whole);
    Reader reader(*whole);
    EXPECT_EQ(reader.u32(), 3u);
    EXPECT_EQ(reader.text(), "");
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(reader.u32(), 0u);
    EXPECT_FALSE(reader.ok());

    // A data field of pixels short of what it claims gives nothing to copy from.
    Writer grabbed(Kind::grabbed);
    grabbed.u32(1).u32(2).i32(4).i32(4).u32(64);
    const auto& sent = grabbed.frame();
    Reader cut(std::vector<std::uint8_t>(sent.begin() + 4, sent.end()));
    for (int field = 0; field < 4; ++field) cut.u32();
    auto [data, size] = cut.data();
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0u);
    EXPECT_FALSE(cut.ok());
}

}  // namespace
