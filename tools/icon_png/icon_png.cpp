// Writes the program icon's 48 x 48 image as a PNG for desktop menus, which
// do not read Windows icon files. The PNG's image data is a zlib stream of
// stored (uncompressed) deflate blocks: a 9 KiB icon needs no compression,
// and the program gains no dependency for it.
//
// Usage: lumetra-icon-png input.ico output.png

#include "platform/decode.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int k_size = 48;

// Builds the lookup table for the byte-at-a-time CRC-32 that ends every PNG chunk; entry n holds
// the result of running n's eight single-bit steps in advance.
std::array<std::uint32_t, 256> crc_table()
{
    std::array<std::uint32_t, 256> table {};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

// put_chunk passes the offset of the chunk type, so the CRC covers the type and data but not the
// length field before them. The table is built once, on the first call.
std::uint32_t crc32(const Bytes& bytes, std::size_t from)
{
    static const auto table = crc_table();
    std::uint32_t c = 0xFFFFFFFFu;
    for (std::size_t i = from; i < bytes.size(); ++i)
        c = table[(c ^ bytes[i]) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Adler-32 of the uncompressed bytes, which ends a zlib stream; both sums are reduced on every
// byte, so they stay far below 32-bit overflow.
std::uint32_t adler32(const Bytes& bytes)
{
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : bytes) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void put_u32_be(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A chunk is length, four-letter type, data and CRC. The type parameter is five bytes so that a
// string literal with its terminating null fits, and only its first four bytes are written.
void put_chunk(Bytes& out, const char (&type)[5], const Bytes& data)
{
    put_u32_be(out, static_cast<std::uint32_t>(data.size()));
    std::size_t const start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put_u32_be(out, crc32(out, start));
}

// Each stored block holds at most 65535 bytes: its length, little-endian, then the length's ones'
// complement, with the first byte set to 1 only on the last block. For the 48 x 48 icon the data
// is 48 rows of 193 bytes, 9264 in all, so it fits in one block. The do-while writes one empty
// final block when raw is empty.
Bytes zlib_stored(const Bytes& raw)
{
    Bytes out { 0x78, 0x01 };
    std::size_t offset = 0;
    do {
        std::size_t const length = std::min<std::size_t>(raw.size() - offset, 65535);
        bool const last = offset + length == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<std::uint8_t>(length));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(~length));
        out.push_back(static_cast<std::uint8_t>(~length >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset), raw.begin() + static_cast<std::ptrdiff_t>(offset + length));
        offset += length;
    } while (offset < raw.size());
    put_u32_be(out, adler32(raw));
    return out;
}

Bytes png_of(const platform::Image& image)
{
    Bytes png { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    Bytes header;
    put_u32_be(header, static_cast<std::uint32_t>(image.width));
    put_u32_be(header, static_cast<std::uint32_t>(image.height));
    header.insert(header.end(), { 8, 6, 0, 0, 0 }); // 8 bits, RGBA, deflate, no filter, no interlace
    put_chunk(png, "IHDR", header);

    Bytes raw;
    raw.reserve(static_cast<std::size_t>(image.height) * (1 + 4 * static_cast<std::size_t>(image.width)));
    for (int y = 0; y < image.height; ++y) {
        // Every PNG row starts with its filter byte; with 0, the row's bytes follow unchanged.
        raw.push_back(0); // filter: none
        for (int x = 0; x < image.width; ++x) {
            std::uint32_t const pixel = image.at(x, y);
            raw.insert(raw.end(), { platform::red_of(pixel), platform::green_of(pixel), platform::blue_of(pixel), platform::alpha_of(pixel) });
        }
    }
    put_chunk(png, "IDAT", zlib_stored(raw));
    put_chunk(png, "IEND", {});
    return png;
}

}

int main(int argc, char** argv)
{
    // Exits with 2 on wrong usage and with 1 on any other failure.
    if (argc != 3) {
        std::fputs("usage: lumetra-icon-png input.ico output.png\n", stderr);
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    Bytes const bytes { std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>() };
    // Reading up to the end of the file sets failbit as well as eofbit, so only a failure without
    // eof counts as a read error. A file that cannot be opened sets failbit alone and is reported
    // here.
    if (!in && !in.eof()) {
        std::fprintf(stderr, "lumetra-icon-png: cannot read %s\n", argv[1]);
        return 1;
    }
    auto icons = platform::decode_ico(bytes);
    if (!icons) {
        std::fprintf(stderr, "lumetra-icon-png: %s: %s at byte %zu\n", argv[1], icons.error().message.c_str(), icons.error().offset);
        return 1;
    }
    // The deepest 48 x 48 image: its alpha channel gives soft edges on any background.
    const platform::IconEntry* best = nullptr;
    // The strict comparison keeps the first entry when two 48 x 48 entries have the same depth.
    for (const auto& entry : *icons) {
        if (entry.image.width == k_size && entry.image.height == k_size && (!best || entry.bits_per_pixel > best->bits_per_pixel))
            best = &entry;
    }
    if (!best) {
        std::fprintf(stderr, "lumetra-icon-png: %s holds no %d x %d image\n", argv[1], k_size, k_size);
        return 1;
    }
    Bytes const png = png_of(best->image);
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    // Checked after the write, so this one test catches both a failed open and a failed write.
    if (!out) {
        std::fprintf(stderr, "lumetra-icon-png: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
