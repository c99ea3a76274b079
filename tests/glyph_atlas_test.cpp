// The glyph atlas built into the program: it holds every font and codepoint
// the program draws, and a damaged atlas is refused with a reason instead of
// being read past its end.

#include "tests/support/program_texts.h"

#include "platform/glyphs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

using namespace platform;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Hex with at least four digits: 0x40 gives "U+0040" and 0x110000 gives "U+110000".
std::string codepoint_name(char32_t codepoint)
{
    char text[16];
    std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(codepoint));
    return text;
}

TEST(GlyphAtlas, HoldsEveryFontAndCodepointTheProgramDraws)
{
    // On failure the result holds an error message together with the byte offset it points at.
    auto atlas = parse_glyph_atlas(built_in_glyph_atlas());
    ASSERT_TRUE(atlas) << atlas.error().message << " at byte " << atlas.error().offset;
    for (const auto& shown : testing_support::program_texts()) {
        SCOPED_TRACE(shown.where);
        const BakedFont* font = atlas->find(shown.font);
        ASSERT_NE(font, nullptr) << "its font is not baked; add it to tools/gen/glyph_atlas.cpp";
        for (char32_t codepoint : decode_utf8(shown.text)) {
            // Line breaks are not looked up as glyphs; every other codepoint of each text must be
            // baked in its font.
            if (codepoint != U'\n') {
                EXPECT_NE(font->find(codepoint), nullptr) << codepoint_name(codepoint) << " is not baked; add it to tools/gen/glyph_atlas.cpp";
            }
        }
    }
}

// Where the parts of an atlas lie, read the way the format says.
std::uint16_t get_u16(const Bytes& bytes, std::size_t at)
{
    // Little-endian: bytes 0x34, 0x12 give 0x1234. bytes.at throws rather than read past the end.
    return static_cast<std::uint16_t>(bytes.at(at) | (bytes.at(at + 1) << 8));
}

std::uint32_t get_u32(const Bytes& bytes, std::size_t at)
{
    // The low half comes first, then the high half shifted up 16 bits.
    return get_u16(bytes, at) | (std::uint32_t { get_u16(bytes, at + 2) } << 16);
}

void put_u16(Bytes& bytes, std::size_t at, std::uint16_t value)
{
    bytes.at(at) = static_cast<std::uint8_t>(value);
    bytes.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void put_u32(Bytes& bytes, std::size_t at, std::uint32_t value)
{
    put_u16(bytes, at, static_cast<std::uint16_t>(value));
    put_u16(bytes, at + 2, static_cast<std::uint16_t>(value >> 16));
}

constexpr std::size_t k_record = 16; // font and glyph records alike

// The 8-byte header comes first, then records of 16 bytes each: font 0 at 8, font 1 at 24.
std::size_t font_record(std::size_t font)
{
    return 8 + font * k_record;
}

// The font record's u32 at +12 is where its glyph records begin. Glyph i lies 16 * i bytes further
// on.
std::size_t glyph_record(const Bytes& atlas, std::size_t font, std::size_t glyph)
{
    return get_u32(atlas, font_record(font) + 12) + glyph * k_record;
}

// The coverage begins right after the font's last glyph record, at record index equal to the glyph
// count at +8. It then moves past the product of the two u16 fields at +8 and +10 of each earlier
// glyph.
std::size_t coverage_of(const Bytes& atlas, std::size_t font, std::size_t glyph)
{
    std::size_t at = glyph_record(atlas, font, get_u32(atlas, font_record(font) + 8));
    for (std::size_t i = 0; i < glyph; ++i)
        at += std::size_t { get_u16(atlas, glyph_record(atlas, font, i) + 8) } * get_u16(atlas, glyph_record(atlas, font, i) + 10);
    return at;
}

std::size_t last_font(const Bytes& atlas)
{
    // The header's u16 at 6 is the font count, so the last font is one less.
    return get_u16(atlas, 6) - 1u;
}

std::size_t last_glyph(const Bytes& atlas, std::size_t font)
{
    // The u32 at +8 of a font record is its glyph count.
    return get_u32(atlas, font_record(font) + 8) - 1u;
}

// The glyph of '@' in the first font, which is the labels' face: the missing
// glyph, then printable ASCII from the space.
constexpr std::size_t k_at_sign = 1 + ('@' - ' ');

struct Damage {
    const char* name;
    // Takes the intact atlas and damages it in place.
    std::function<void(Bytes&)> apply; // to an intact atlas
    std::string_view reason; // part of the error's message
    // Computed on the intact atlas, so functions that read records never meet a cut copy.
    std::function<std::size_t(const Bytes&)> offset; // where the error points, in the intact atlas
};

// The error points at a fixed offset, whatever the atlas holds.
std::function<std::size_t(const Bytes&)> at(std::size_t offset)
{
    return [offset](const Bytes&) { return offset; };
}

// Truncates to a size the function computes from the bytes themselves.
std::function<void(Bytes&)> cut_at(std::function<std::size_t(const Bytes&)> where)
{
    return [where](Bytes& bytes) { bytes.resize(where(bytes)); };
}

// A cut inside the font records is reported at font 0's record, offset 8, not at the cut. Copying
// font 0's first four bytes into font 1 gives font 1 the same face, smoothing and size.
const Damage k_damage[] = {
    { "empty", cut_at(at(0)), "ends inside the header", at(0) },
    { "cut inside the header", cut_at(at(5)), "ends inside the header", at(0) },
    { "cut inside the font records", cut_at(at(font_record(1) + 3)), "ends inside the font records", at(font_record(0)) },
    { "cut inside the glyph records", cut_at([](const Bytes& b) { return glyph_record(b, 0, 40) + 7; }),
        "glyph records of bold 13 px grey-scale run past the end", at(font_record(0) + 12) },
    { "cut inside the last glyph", cut_at([](const Bytes& b) { return b.size() - 1; }), "coverage of glyph U+FFFD runs past the end",
        [](const Bytes& b) { return coverage_of(b, last_font(b), last_glyph(b, last_font(b))); } },
    { "wrong magic", [](Bytes& b) { b[3] = 'B'; }, "does not start with \"LMGA\"", at(0) },
    { "a later version", [](Bytes& b) { put_u16(b, 4, 2); }, "version 2 is not", at(4) },
    { "no fonts", [](Bytes& b) { put_u16(b, 6, 0); }, "holds no fonts", at(6) },
    { "absurd font count", [](Bytes& b) { put_u16(b, 6, 0xFFFF); }, "65535 fonts", at(6) },
    { "unknown face", [](Bytes& b) { b[font_record(0)] = 7; }, "unknown face 7", at(font_record(0)) },
    { "unknown smoothing", [](Bytes& b) { b[font_record(0) + 1] = 2; }, "unknown smoothing 2", at(font_record(0) + 1) },
    { "font of no size", [](Bytes& b) { put_u16(b, font_record(0) + 2, 0); }, "a font of 0 pixels", at(font_record(0) + 2) },
    { "no line height", [](Bytes& b) { put_u16(b, font_record(0) + 6, 0); }, "a line height of 0", at(font_record(0) + 6) },
    { "a font stored twice", [](Bytes& b) { std::copy_n(b.begin() + font_record(0), 4, b.begin() + font_record(1)); }, "stored twice", at(font_record(1)) },
    { "no missing glyph", [](Bytes& b) { put_u32(b, font_record(0) + 8, 0); }, "without its missing glyph", at(font_record(0) + 8) },
    { "absurd glyph count", [](Bytes& b) { put_u32(b, font_record(0) + 8, 0xFFFFFFFF); }, "4294967295 glyphs", at(font_record(0) + 8) },
    { "more glyphs than the file holds", [](Bytes& b) { put_u32(b, font_record(0) + 8, 0x110000); }, "run past the end", at(font_record(0) + 12) },
    { "glyphs beyond the end", [](Bytes& b) { put_u32(b, font_record(0) + 12, 0xFFFFFFF0); }, "run past the end", at(font_record(0) + 12) },
    { "missing glyph not first", [](Bytes& b) { put_u32(b, glyph_record(b, 0, 0), 'A'); }, "is not the missing glyph",
        [](const Bytes& b) { return glyph_record(b, 0, 0); } },
    { "codepoints out of order", [](Bytes& b) { put_u32(b, glyph_record(b, 0, 2), ' '); }, "not in rising codepoint order",
        [](const Bytes& b) { return glyph_record(b, 0, 2); } },
    { "not a codepoint", [](Bytes& b) { put_u32(b, glyph_record(b, 0, 1), 0x110000); }, "U+110000 is not a codepoint",
        [](const Bytes& b) { return glyph_record(b, 0, 1); } },
    { "glyph larger than any", [](Bytes& b) { put_u16(b, glyph_record(b, 0, k_at_sign) + 8, 0xFFFF); }, "65535 x",
        [](const Bytes& b) { return glyph_record(b, 0, k_at_sign) + 8; } },
    { "glyph overrunning the file",
        [](Bytes& b) {
            // Widening the '@' glyph to 2000 by 2000 makes its coverage, and that of every later
            // glyph, lie past the file's end.
            put_u16(b, glyph_record(b, 0, k_at_sign) + 8, 2000);
            put_u16(b, glyph_record(b, 0, k_at_sign) + 10, 2000);
        },
        "coverage of glyph U+0040 runs past the end", [](const Bytes& b) { return coverage_of(b, 0, k_at_sign); } },
    { "reserved field set", [](Bytes& b) { put_u16(b, glyph_record(b, 0, 5) + 14, 1); }, "reserved field is not zero",
        [](const Bytes& b) { return glyph_record(b, 0, 5) + 14; } },
};

class DamagedAtlas : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The built-in atlas is copied into a vector the damage can change.
        std::span<const std::uint8_t> stored = built_in_glyph_atlas();
        m_atlas.assign(stored.begin(), stored.end());
        ASSERT_TRUE(parse_glyph_atlas(m_atlas)) << "the built-in atlas itself is not read";
        // The damage is aimed at places in the first font, the labels' face.
        ASSERT_EQ(m_atlas[font_record(0)], static_cast<std::uint8_t>(Face::Bold));
        ASSERT_EQ(m_atlas[font_record(0) + 1], static_cast<std::uint8_t>(Smoothing::Greyscale));
        ASSERT_EQ(get_u16(m_atlas, font_record(0) + 2), 13);
        ASSERT_EQ(get_u32(m_atlas, glyph_record(m_atlas, 0, k_at_sign)), U'@');
    }

    Bytes m_atlas;
};

TEST_F(DamagedAtlas, IsRefusedWithWhatAndWhere)
{
    for (const Damage& damage : k_damage) {
        SCOPED_TRACE(damage.name);
        // Each damage is applied to its own copy, so one case never carries into the next.
        Bytes bytes = m_atlas;
        damage.apply(bytes);
        auto parsed = parse_glyph_atlas(bytes);
        ASSERT_FALSE(parsed) << "the damaged atlas was read";
        EXPECT_NE(parsed.error().message.find(damage.reason), std::string::npos) << "the error says: " << parsed.error().message;
        // The expected offset matches the exact byte the parser blamed, not just a nearby one.
        EXPECT_EQ(parsed.error().offset, damage.offset(m_atlas)) << "the error says: " << parsed.error().message;
    }
}

TEST_F(DamagedAtlas, NoShortenedAtlasIsRead)
{
    // Every cut through the header, the font records and the first glyph
    // records, then cuts spread over the coverage up to the last byte.
    std::vector<std::size_t> cuts;
    // This is the end of font 0's first four glyph records. Every size below it is tried, one byte
    // at a time.
    const std::size_t first_glyphs_end = glyph_record(m_atlas, 0, 4);
    for (std::size_t size = 0; size < first_glyphs_end; ++size)
        cuts.push_back(size);
    // Past that point, cuts fall every 101 bytes, and the last byte is cut as well.
    for (std::size_t size = first_glyphs_end; size < m_atlas.size(); size += 101)
        cuts.push_back(size);
    cuts.push_back(m_atlas.size() - 1);
    for (std::size_t size : cuts) {
        // The span views only the first size bytes of the intact atlas, without copying them.
        std::span<const std::uint8_t> shortened(m_atlas.data(), size);
        auto parsed = parse_glyph_atlas(shortened);
        ASSERT_FALSE(parsed) << "the atlas cut to " << size << " bytes was read";
        // An error may never point beyond the bytes the parser was given.
        EXPECT_LE(parsed.error().offset, size);
    }
}

}
