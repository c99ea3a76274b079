#include "screens/common/Pictures.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <optional>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace pictures {

namespace {

// One slot per embedded file.
template<typename T>
using Cache = std::array<T, std::size(asset::all)>;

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
T decode_or_stop(asset::Name file, platform::Decoded<T> (*decode)(std::span<const std::uint8_t>))
{
    std::span<const std::uint8_t> bytes = asset::bytes(file);
    platform::Decoded<T> result = decode(bytes);
    if (!result) {
        // The pictures are built into the program, so this is a broken build, not bad input.
        std::fprintf(stderr, "lumetra: the picture %.*s cannot be decoded: %s at byte %zu\n", static_cast<int>(file.path.size()), file.path.data(), result.error().message.c_str(), result.error().offset);
        std::abort();
    }
    release_pages(bytes);
    return std::move(*result);
}

}

std::shared_ptr<const platform::Image> bitmap(asset::Name file)
{
    static Cache<std::weak_ptr<const platform::Image>> cache;
    auto& slot = cache[file.index];
    if (auto shown = slot.lock())
        return shown;
    auto decoded = std::make_shared<const platform::Image>(decode_or_stop(file, file.path.ends_with(".wmf") ? platform::decode_wmf : platform::decode_bmp));
    slot = decoded;
    return decoded;
}

const std::vector<platform::IconEntry>& icon(asset::Name file)
{
    static Cache<std::optional<std::vector<platform::IconEntry>>> cache;
    auto& slot = cache[file.index];
    if (!slot)
        slot = decode_or_stop(file, platform::decode_ico);
    return *slot;
}

const platform::Cursor& cursor(asset::Name file)
{
    static Cache<std::optional<platform::Cursor>> cache;
    auto& slot = cache[file.index];
    if (!slot)
        slot = decode_or_stop(file, platform::decode_cur);
    return *slot;
}

}
