// Writes the seed corpus: small valid files of each format from the
// program's own writers, and a few broken ones cut or changed from them, so
// that the fuzzer starts from inputs that reach deep into each decoder. And
// the regression inputs: every input that once made a decoder fail, made
// again here where it can be.
//
// Build and run from the repository's root:
//   g++ -std=c++23 -I. fuzz/make_corpus.cpp tools/imgwrite/imgwrite.cpp -o /tmp/make_corpus && /tmp/make_corpus fuzz

#include "tools/imgwrite/imgwrite.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using imgwrite::Bytes;

void save(const std::filesystem::path& folder, const std::string& name, const Bytes& bytes)
{
    std::filesystem::create_directories(folder);
    std::ofstream out(folder / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

Bytes cut(Bytes bytes, std::size_t length)
{
    bytes.resize(std::min(length, bytes.size()));
    return bytes;
}

platform::Image picture(int width, int height, std::uint8_t alpha)
{
    platform::Image image = platform::Image::filled(width, height, 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.at(x, y) = platform::argb(static_cast<std::uint8_t>(x * 40), static_cast<std::uint8_t>(y * 50),
                static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>((x + y) % 2 == 0 ? alpha : 0));
    return image;
}

imgwrite::IndexedImage indexed(int width, int height, int bits)
{
    imgwrite::IndexedImage image;
    image.width = width;
    image.height = height;
    image.bits_per_pixel = bits;
    int const colours = bits == 4 ? 16 : 256;
    for (int i = 0; i < colours; ++i)
        image.palette.push_back(static_cast<std::uint32_t>(i * 0x010203));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.indices.push_back(static_cast<std::uint8_t>((x + y * 3) % colours));
            image.transparent.push_back(x == y ? 1 : 0);
        }
    }
    return image;
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <fuzz folder>\n", argv[0]);
        return 2;
    }
    std::filesystem::path const root = std::filesystem::path(argv[1]) / "corpus";
    std::filesystem::path const regressions = std::filesystem::path(argv[1]) / "regressions";

    Bytes const bmp = imgwrite::encode_bmp24(picture(5, 3, 0xFF));
    save(root / "bmp", "valid_5x3.bmp", bmp);
    save(root / "bmp", "valid_1x1.bmp", imgwrite::encode_bmp24(picture(1, 1, 0xFF)));
    save(root / "bmp", "cut_in_rows.bmp", cut(bmp, 60));
    Bytes top_down = bmp;
    top_down[25] = 0xFF; // height -3: rows top to bottom
    top_down[22] = 0xFD;
    top_down[23] = 0xFF;
    top_down[24] = 0xFF;
    save(root / "bmp", "top_down.bmp", top_down);

    Bytes const wmf = imgwrite::encode_wmf_bitmap(picture(5, 3, 0xFF));
    save(root / "wmf", "valid_5x3.wmf", wmf);
    save(root / "wmf", "valid_2x2.wmf", imgwrite::encode_wmf_bitmap(picture(2, 2, 0xFF)));
    save(root / "wmf", "cut_in_records.wmf", cut(wmf, 70));
    Bytes bad_checksum = wmf;
    bad_checksum[20] ^= 0x55;
    save(root / "wmf", "bad_checksum.wmf", bad_checksum);

    std::vector<imgwrite::IconFrame> const frames = { indexed(8, 8, 8), indexed(5, 3, 4), picture(4, 4, 0x80) };
    Bytes const ico = imgwrite::encode_ico(frames);
    save(root / "ico", "three_frames.ico", ico);
    std::vector<imgwrite::IconFrame> const one = { indexed(3, 2, 4) };
    save(root / "ico", "one_4bit.ico", imgwrite::encode_ico(one));
    save(root / "ico", "cut_in_second.ico", cut(ico, 6 + 3 * 16 + 40 + 1024 + 70));

    Bytes const cur = imgwrite::encode_cur(indexed(6, 5, 4), 2, 1);
    save(root / "cur", "valid_6x5.cur", cur);
    save(root / "cur", "valid_8bit.cur", imgwrite::encode_cur(indexed(3, 3, 8), 0, 2));
    save(root / "cur", "cut_in_mask.cur", cut(cur, cur.size() - 3));

    // An icon whose 4000 entries all point at one 256 x 256 image: decoded
    // once per entry it took 1.3 GB, until the fuzzer ran out of memory.
    std::vector<imgwrite::IconFrame> const large = { indexed(256, 256, 8) };
    save(regressions / "ico", "entries_at_one_image.ico", imgwrite::repeat_only_entry(imgwrite::encode_ico(large), 4000));
    return 0;
}
