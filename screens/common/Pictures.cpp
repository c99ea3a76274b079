#include "screens/common/Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

std::span<const std::uint8_t> embedded_asset(std::string_view key);

namespace pictures {

namespace {

std::span<const std::uint8_t> data(std::string_view name)
{
    std::span<const std::uint8_t> bytes = embedded_asset(name);
    if (bytes.empty()) {
        std::fprintf(stderr, "lumetra: the picture %.*s is not part of the program\n", static_cast<int>(name.size()), name.data());
        std::abort();
    }
    return bytes;
}

template<typename T>
const T& decoded(std::map<std::string, T, std::less<>>& cache, std::string_view name, platform::Decoded<T> (*decode)(std::span<const std::uint8_t>))
{
    if (auto found = cache.find(name); found != cache.end())
        return found->second;
    platform::Decoded<T> result = decode(data(name));
    if (!result) {
        // The pictures are built into the program, so this is a broken build, not bad input.
        std::fprintf(stderr, "lumetra: the picture %.*s cannot be decoded: %s at byte %zu\n", static_cast<int>(name.size()), name.data(), result.error().message.c_str(), result.error().offset);
        std::abort();
    }
    return cache.emplace(std::string(name), std::move(*result)).first->second;
}

}

const platform::Image& bitmap(std::string_view name)
{
    static std::map<std::string, platform::Image, std::less<>> cache;
    bool metafile = name.ends_with(".wmf");
    return decoded(cache, name, metafile ? platform::decode_wmf : platform::decode_bmp);
}

const std::vector<platform::IconEntry>& icon(std::string_view name)
{
    static std::map<std::string, std::vector<platform::IconEntry>, std::less<>> cache;
    return decoded(cache, name, platform::decode_ico);
}

const platform::Cursor& cursor(std::string_view name)
{
    static std::map<std::string, platform::Cursor, std::less<>> cache;
    return decoded(cache, name, platform::decode_cur);
}

}
