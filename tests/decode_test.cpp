#include "platform/decode.h"
#include "tools/imgwrite/imgwrite.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using platform::Image;
using imgwrite::Bytes;

std::string colour_text(std::uint32_t c)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(c));
    return text;
}

// Compares two pictures and reports the first pixel that differs by its
// position and both colours.
testing::AssertionResult same_pixels(const Image& expected, const Image& actual)
{
    if (expected.width != actual.width || expected.height != actual.height)
        return testing::AssertionFailure() << "size " << actual.width << " x " << actual.height << ", expected "
                                           << expected.width << " x " << expected.height;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            if (expected.at(x, y) != actual.at(x, y))
                return testing::AssertionFailure() << "pixel (" << x << ", " << y << "): expected "
                                                   << colour_text(expected.at(x, y)) << ", actual " << colour_text(actual.at(x, y));
        }
    }
    return testing::AssertionSuccess();
}

// A picture where every pixel differs from its neighbours in all three
// channels, so that swapped channels, flipped rows or a wrong row padding
// all show.
Image gradient(int width, int height, std::uint8_t alpha = 0xFF)
{
    Image image = Image::filled(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = platform::argb(static_cast<std::uint8_t>(x * 7 + y), static_cast<std::uint8_t>(y * 13 + 5),
                static_cast<std::uint8_t>(x * 3 + y * 29 + 1), alpha);
    return image;
}

void put_u32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}
void put_u16(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

TEST(DecodeBmp, RoundTripsEveryRowPadding)
{
    // Widths 1 to 4 cover each of the four possible row paddings.
    for (int width : { 1, 2, 3, 4, 17 }) {
        SCOPED_TRACE("width " + std::to_string(width));
        Image const image = gradient(width, 5);
        auto const decoded = platform::decode_bmp(imgwrite::encode_bmp24(image));
        ASSERT_TRUE(decoded) << decoded.error().message;
        EXPECT_TRUE(same_pixels(image, *decoded));
    }
}


TEST(DecodeBmp, ReadsTopDownRows)
{
    // A negative height stores the rows top to bottom: the same bytes then
    // show the picture upside down.
    Image const image = gradient(3, 4);
    Bytes bytes = imgwrite::encode_bmp24(image);
    put_u32(bytes, 22, static_cast<std::uint32_t>(-4));
    auto const decoded = platform::decode_bmp(bytes);
    ASSERT_TRUE(decoded) << decoded.error().message;
    Image flipped = image;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            flipped.at(x, y) = image.at(x, 3 - y);
    EXPECT_TRUE(same_pixels(flipped, *decoded));
}

struct Malformed {
    const char* name;
    std::function<void(Bytes&)> change;
};

// Every case must fail with a message and an offset inside the input; under
// the sanitizers this also proves that nothing is read past the end.
void expect_all_rejected(const Bytes& valid, const std::vector<Malformed>& cases,
    const std::function<bool(const Bytes&, platform::DecodeError&)>& decode)
{
    for (const Malformed& malformed : cases) {
        SCOPED_TRACE(malformed.name);
        Bytes bytes = valid;
        malformed.change(bytes);
        platform::DecodeError error;
        ASSERT_FALSE(decode(bytes, error)) << "decoded without error";
        EXPECT_FALSE(error.message.empty());
        EXPECT_LE(error.offset, bytes.size());
    }
}

auto truncate_to(std::size_t length)
{
    return [length](Bytes& bytes) { bytes.resize(length); };
}

template<typename Decode>
auto decoder(Decode decode)
{
    return [decode](const Bytes& bytes, platform::DecodeError& error) {
        auto const result = decode(bytes);
        if (!result)
            error = result.error();
        return result.has_value();
    };
}

TEST(DecodeBmp, RejectsMalformedFiles)
{
    Bytes const valid = imgwrite::encode_bmp24(gradient(3, 2));
    ASSERT_EQ(valid.size(), 54u + 2 * 12);
    std::vector<Malformed> const cases = {
        { "empty", truncate_to(0) },
        { "cut in the file header", truncate_to(9) },
        { "cut before the information header", truncate_to(14) },
        { "cut in the information header", truncate_to(40) },
        { "cut in the first row", truncate_to(60) },
        { "cut by one byte", truncate_to(77) },
        { "wrong magic", [](Bytes& b) { b[1] = 'A'; } },
        { "file size beyond the end", [](Bytes& b) { put_u32(b, 2, 79); } },
        { "pixel offset past the end", [](Bytes& b) { put_u32(b, 10, 0xFFFFFFF0); } },
        { "pixel offset inside the headers", [](Bytes& b) { put_u32(b, 10, 20); } },
        { "pixel offset leaves too few bytes", [](Bytes& b) { put_u32(b, 10, 60); } },
        { "header size too small", [](Bytes& b) { put_u32(b, 14, 12); } },
        { "header size past the end", [](Bytes& b) { put_u32(b, 14, 0x7FFFFFFF); } },
        { "zero width", [](Bytes& b) { put_u32(b, 18, 0); } },
        { "negative width", [](Bytes& b) { put_u32(b, 18, static_cast<std::uint32_t>(-3)); } },
        { "zero height", [](Bytes& b) { put_u32(b, 22, 0); } },
        { "smallest height", [](Bytes& b) { put_u32(b, 22, 0x80000000u); } },
        { "width over the limit", [](Bytes& b) { put_u32(b, 18, 16385); } },
        { "too many pixels", [](Bytes& b) { put_u32(b, 18, 16384); put_u32(b, 22, 16384); } },
        { "pixels overflow 32 bits", [](Bytes& b) { put_u32(b, 18, 0x7FFFFFFF); put_u32(b, 22, 0x7FFFFFFF); } },
        { "two planes", [](Bytes& b) { put_u16(b, 26, 2); } },
        { "16 bits per pixel", [](Bytes& b) { put_u16(b, 28, 16); } },
        { "32 bits per pixel", [](Bytes& b) { put_u16(b, 28, 32); } },
        { "run-length compression", [](Bytes& b) { put_u32(b, 30, 1); } },
    };
    expect_all_rejected(valid, cases, decoder(platform::decode_bmp));
}

}
