// Feeds arbitrary bytes to the decoder. Besides the sanitizers' checks, a
// decoded picture must be consistent with itself.

#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> const input(data, size);
    auto const result = platform::decode_cur(input);
    if (result) {
        check_entry(result->entry);
        if (result->hot_x < 0 || result->hot_x >= result->entry.image.width || result->hot_y < 0 || result->hot_y >= result->entry.image.height)
            __builtin_trap();
    }
    check_error(result, size);
    return 0;
}
