// Feeds arbitrary bytes to the decoder. Besides the sanitizers' checks, a
// decoded picture must be consistent with itself.

#include "fuzz/check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::span<const std::uint8_t> const input(data, size);
    auto const result = platform::decode_ico(input);
    if (result) {
        for (const platform::IconEntry& entry : *result)
            check_entry(entry);
    }
    check_error(result, size);
    return 0;
}
