/*
 * Writes and reads PNG files through libpng's simplified interface, converting between
 * platform::Image pixels and rows of one byte per channel. write stores three channels when every
 * pixel is opaque and four otherwise, then closes the file itself so that a failing close is
 * reported. read asks libpng for RGBA whatever the file holds and packs each four bytes into one
 * pixel. Every failure comes back as a message, taken from libpng when it gave one.
 */
#include "tools/png/png_file.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace png_file {

namespace {

struct FileCloser {
    // The deleter closes the file on every early return from write.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors through a longjmp; its simplified API wraps that and
// hands back a message, which is all these tools need.
std::string message_of(const png_image& image, const char* fallback)
{
    // The message is a fixed array inside png_image, and an empty one falls back to the caller's
    // text.
    return image.message[0] != '\0' ? std::string(image.message) : std::string(fallback);
}

}

std::optional<std::string> write(const std::filesystem::path& path, const platform::Image& image)
{
    // An image with no pixels counts as opaque.
    bool const opaque = std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return platform::alpha_of(p) == 0xFF; });
    int const channels = opaque ? 3 : 4;
    std::vector<std::uint8_t> bytes;
    bytes.reserve(image.pixels.size() * static_cast<std::size_t>(channels));
    for (std::uint32_t p : image.pixels) {
        bytes.insert(bytes.end(), { platform::red_of(p), platform::green_of(p), platform::blue_of(p) });
        if (!opaque)
            bytes.push_back(platform::alpha_of(p));
    }

    png_image header {};
    header.version = PNG_IMAGE_VERSION;
    header.width = static_cast<png_uint_32>(image.width);
    header.height = static_cast<png_uint_32>(image.height);
    header.format = opaque ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return "cannot create " + path.string();
    // The 0 row stride lets libpng work it out from the width and format.
    if (!png_image_write_to_stdio(&header, file.get(), 0, bytes.data(), 0, nullptr)) {
        std::string error = message_of(header, "libpng could not write the image");
        png_image_free(&header);
        return error;
    }
    // The file is released before closing so the deleter does not close it a second time, and
    // buffered bytes that fail to reach the disk show in fclose's result.
    if (std::fclose(file.release()) != 0)
        return "cannot write " + path.string();
    return std::nullopt;
}

Read read(const std::filesystem::path& path)
{
    png_image header {};
    header.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&header, path.c_str()))
        return { std::nullopt, message_of(header, "not a PNG file") };
    // The format is set after begin_read, so libpng converts any colour type to four bytes per
    // pixel. PNG_IMAGE_SIZE then sizes the buffer for that format.
    header.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(header));
    if (!png_image_finish_read(&header, nullptr, bytes.data(), 0, nullptr)) {
        std::string error = message_of(header, "libpng could not read the image");
        png_image_free(&header);
        return { std::nullopt, error };
    }
    platform::Image image = platform::Image::filled(static_cast<int>(header.width), static_cast<int>(header.height), 0);
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = platform::argb(bytes[4 * i], bytes[4 * i + 1], bytes[4 * i + 2], bytes[4 * i + 3]);
    return { std::move(image), {} };
}

}
