#include "screens/common/Pictures.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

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

// Once decoded, a picture's stored bytes are not needed until it is decoded
// again; their pages go back to the system (they are read again from the
// program's file if ever touched), so that start-up does not hold every
// picture twice.
void release_pages(std::span<const std::uint8_t> bytes)
{
#if defined(__linux__)
    static const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    auto begin = (reinterpret_cast<std::uintptr_t>(bytes.data()) + page - 1) & ~(page - 1);
    auto end = (reinterpret_cast<std::uintptr_t>(bytes.data()) + bytes.size()) & ~(page - 1);
    if (end > begin)
        madvise(reinterpret_cast<void*>(begin), end - begin, MADV_DONTNEED);
#else
    (void)bytes;
#endif
}

template<typename T>
T decode_or_stop(std::string_view name, platform::Decoded<T> (*decode)(std::span<const std::uint8_t>))
{
    std::span<const std::uint8_t> bytes = data(name);
    platform::Decoded<T> result = decode(bytes);
    if (!result) {
        // The pictures are built into the program, so this is a broken build, not bad input.
        std::fprintf(stderr, "lumetra: the picture %.*s cannot be decoded: %s at byte %zu\n", static_cast<int>(name.size()), name.data(), result.error().message.c_str(), result.error().offset);
        std::abort();
    }
    release_pages(bytes);
    return std::move(*result);
}

}

std::shared_ptr<const platform::Image> bitmap(std::string_view name)
{
    static std::map<std::string, std::weak_ptr<const platform::Image>, std::less<>> cache;
    auto& slot = cache[std::string(name)];
    if (auto shown = slot.lock())
        return shown;
    auto decoded = std::make_shared<const platform::Image>(decode_or_stop(name, name.ends_with(".wmf") ? platform::decode_wmf : platform::decode_bmp));
    slot = decoded;
    return decoded;
}

const std::vector<platform::IconEntry>& icon(std::string_view name)
{
    static std::map<std::string, std::vector<platform::IconEntry>, std::less<>> cache;
    if (auto found = cache.find(name); found != cache.end())
        return found->second;
    return cache.emplace(std::string(name), decode_or_stop(name, platform::decode_ico)).first->second;
}

const platform::Cursor& cursor(std::string_view name)
{
    static std::map<std::string, platform::Cursor, std::less<>> cache;
    if (auto found = cache.find(name); found != cache.end())
        return found->second;
    return cache.emplace(std::string(name), decode_or_stop(name, platform::decode_cur)).first->second;
}

}
