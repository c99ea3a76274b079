#pragma once

// The one way the decoders look at their input: every read names the offset
// it wants and is checked against the length first, so a lying header can
// never make a decoder read past the bytes it was given.

#include "platform/decode.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <string_view>

namespace platform::decode_detail {

// Pictures wider or taller than this, or holding more pixels than the budget,
// are refused before any pixel is allocated: no stored picture comes near,
// and a forged header must not make us reserve gigabytes.
inline constexpr std::int64_t k_max_side = 16384;
inline constexpr std::int64_t k_max_pixels = k_decode_pixel_budget;

inline std::string hex16(std::uint32_t value)
{
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value & 0xFFFFu));
    return text;
}

class ByteReader {
public:
    ByteReader(std::span<const std::uint8_t> bytes, std::string_view format)
        : m_bytes(bytes)
        , m_format(format)
    {
    }

    std::size_t size() const { return m_bytes.size(); }

    // True when count bytes starting at offset lie inside the input. Written
    // so that neither the sum nor the comparison can wrap around.
    bool has(std::size_t offset, std::size_t count) const
    {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }

    // An error in this reader's format. The offset is clamped to the input,
    // so that a field that starts beyond the end is reported at the end.
    Unexpected<DecodeError> fail(std::string_view what, std::size_t offset) const
    {
        std::string message(m_format);
        message += ": ";
        message += what;
        return unexpected(DecodeError { std::move(message), offset < m_bytes.size() ? offset : m_bytes.size() });
    }

    // Unchecked little-endian reads; callers prove the range with has() or
    // go through the checked reads below.
    std::uint8_t u8_unchecked(std::size_t offset) const { return m_bytes[offset]; }
    std::uint16_t u16_unchecked(std::size_t offset) const
    {
        return static_cast<std::uint16_t>(m_bytes[offset] | (m_bytes[offset + 1] << 8));
    }
    std::uint32_t u32_unchecked(std::size_t offset) const
    {
        return std::uint32_t { m_bytes[offset] } | (std::uint32_t { m_bytes[offset + 1] } << 8)
            | (std::uint32_t { m_bytes[offset + 2] } << 16) | (std::uint32_t { m_bytes[offset + 3] } << 24);
    }

    Result<std::uint8_t, DecodeError> u8(std::size_t offset, std::string_view what) const
    {
        if (!has(offset, 1))
            return truncated(what, offset);
        return u8_unchecked(offset);
    }
    Result<std::uint16_t, DecodeError> u16(std::size_t offset, std::string_view what) const
    {
        if (!has(offset, 2))
            return truncated(what, offset);
        return u16_unchecked(offset);
    }
    Result<std::int16_t, DecodeError> i16(std::size_t offset, std::string_view what) const
    {
        if (!has(offset, 2))
            return truncated(what, offset);
        return static_cast<std::int16_t>(u16_unchecked(offset));
    }
    Result<std::uint32_t, DecodeError> u32(std::size_t offset, std::string_view what) const
    {
        if (!has(offset, 4))
            return truncated(what, offset);
        return u32_unchecked(offset);
    }
    Result<std::int32_t, DecodeError> i32(std::size_t offset, std::string_view what) const
    {
        if (!has(offset, 4))
            return truncated(what, offset);
        return static_cast<std::int32_t>(u32_unchecked(offset));
    }

    Unexpected<DecodeError> truncated(std::string_view what, std::size_t offset) const
    {
        std::string message = "the file ends inside ";
        message += what;
        return fail(message, offset);
    }

private:
    std::span<const std::uint8_t> m_bytes;
    std::string_view m_format;
};

// Unwraps a checked read inside a function that returns a Result; on failure
// the error is handed straight back to the caller.
#define LUMETRA_TRY(name, expression)        \
    auto name##_result = (expression);       \
    if (!name##_result)                      \
        return unexpected(name##_result.error()); \
    auto name = *name##_result

}
