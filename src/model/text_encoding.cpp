#include "model/text_encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tarvinex {

namespace {

// Windows-1252 bytes 0x80..0x9F; the rest of the code page equals Latin-1.
constexpr std::uint16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// The first byte from p on that is not ASCII, or end. Most texts are ASCII through and through:
// 32 bytes at a time where the processor has SSE2, else 8.
const char* skipAscii(const char* p, const char* end) {
#if defined(__SSE2__)
    while (end - p >= 32) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16));
        if (_mm_movemask_epi8(_mm_or_si128(a, b)) != 0)
            break;
        p += 32;
    }
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        if (const int high = _mm_movemask_epi8(v); high != 0)
            return p + __builtin_ctz(static_cast<unsigned>(high));
        p += 16;
    }
#else
    while (end - p >= 8) {
        std::uint64_t word;
        std::memcpy(&word, p, 8);
        if ((word & 0x8080808080808080u) != 0)
            break;
        p += 8;
    }
#endif
    while (p != end && static_cast<unsigned char>(*p) < 0x80)
        ++p;
    return p;
}

// How far bytes are valid UTF-8: up to `valid`, where a character begins that is either broken
// or, with cutShort, a correct start that the bytes end too early to finish.
struct Utf8Scan {
    std::size_t valid;
    bool cutShort;
};

Utf8Scan scanUtf8(std::string_view bytes) {
    const char* const begin = bytes.data();
    const char* const end = begin + bytes.size();
    const char* p = begin;
    for (;;) {
        p = skipAscii(p, end);
        if (p == end)
            return {bytes.size(), false};
        const auto lead = static_cast<unsigned char>(*p);
        const auto at = static_cast<std::size_t>(p - begin);
        // The length, and the range of the second byte: it rules out overlong forms, the
        // surrogates (U+D800..U+DFFF) and anything beyond U+10FFFF.
        std::size_t length;
        unsigned char low = 0x80, high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return {at, false};
        }
        const std::size_t present = std::min(length, static_cast<std::size_t>(end - p));
        for (std::size_t k = 1; k < present; ++k) {
            const auto next = static_cast<unsigned char>(p[k]);
            if (next < low || next > high)
                return {at, false};
            low = 0x80;
            high = 0xBF;
        }
        if (present < length)
            return {at, true};
        p += length;
    }
}

} // namespace

bool isValidUtf8(std::string_view bytes) {
    return scanUtf8(bytes).valid == bytes.size();
}

std::size_t validUtf8Length(std::string_view bytes) {
    return scanUtf8(bytes).valid;
}

void appendValidUtf8(std::string& out, std::string_view bytes) {
    for (;;) {
        const std::size_t valid = scanUtf8(bytes).valid;
        out.append(bytes.data(), valid);
        if (valid == bytes.size())
            return;
        out += "\xEF\xBF\xBD";
        bytes.remove_prefix(valid + 1);
    }
}

bool Utf8Check::add(std::string_view piece) {
    if (m_broken)
        return false;
    if (m_pendingSize > 0) {
        // Finish the character the pieces before began: a character has at most four bytes.
        char joined[4];
        const std::size_t take = std::min(piece.size(), sizeof joined - m_pendingSize);
        std::memcpy(joined, m_pending, m_pendingSize);
        std::memcpy(joined + m_pendingSize, piece.data(), take);
        const Utf8Scan scan = scanUtf8(std::string_view(joined, m_pendingSize + take));
        if (scan.valid == 0) {
            if (!scan.cutShort) {
                m_broken = true;
                return false;
            }
            // Still unfinished: the whole piece was too short to finish it.
            std::memcpy(m_pending + m_pendingSize, piece.data(), take);
            m_pendingSize += take;
            return true;
        }
        // The character is whole; the piece goes on after it.
        piece.remove_prefix(scan.valid - m_pendingSize);
        m_pendingSize = 0;
    }
    const Utf8Scan scan = scanUtf8(piece);
    if (scan.valid == piece.size())
        return true;
    if (!scan.cutShort) {
        m_broken = true;
        return false;
    }
    m_pendingSize = piece.size() - scan.valid;
    std::memcpy(m_pending, piece.data() + scan.valid, m_pendingSize);
    return true;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    appendWindows1252AsUtf8(out, bytes);
    return out;
}

void appendWindows1252AsUtf8(std::string& out, std::string_view bytes) {
    const char* p = bytes.data();
    const char* const end = p + bytes.size();
    while (p != end) {
        // ASCII stays as it is, a run at a time.
        const char* const other = skipAscii(p, end);
        out.append(p, static_cast<std::size_t>(other - p));
        if (other == end)
            return;
        const auto b = static_cast<unsigned char>(*other);
        appendUtf8(out, b < 0xA0 ? kHigh[b - 0x80] : b);
        p = other + 1;
    }
}

void appendUtf8(std::string& out, std::uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::optional<std::string> utf16LeToUtf8(std::string_view bytes) {
    if (bytes.size() % 2 != 0)
        return std::nullopt;
    std::string out;
    out.reserve(bytes.size() / 2);
    const auto unit = [&](std::size_t i) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i + 1])) << 8;
    };
    for (std::size_t i = 0; i < bytes.size(); i += 2) {
        std::uint32_t c = unit(i);
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 2 >= bytes.size())
                return std::nullopt;
            const std::uint32_t low = unit(i + 2);
            if (low < 0xDC00 || low > 0xDFFF)
                return std::nullopt;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            i += 2;
        } else if (c >= 0xDC00 && c <= 0xDFFF) {
            return std::nullopt;
        }
        appendUtf8(out, c);
    }
    return out;
}

std::string utf8FromFileText(std::string bytes) {
    if (isValidUtf8(bytes))
        return bytes;
    return windows1252ToUtf8(bytes);
}

std::size_t Utf8FromFilePieces::operator()(std::string_view bytes, bool last, ReadAhead& ahead) {
    if (m_reading == Reading::Ascii) {
        const char* const end = bytes.data() + bytes.size();
        const char* const other = skipAscii(bytes.data() + m_checked, end);
        if (other == end) {
            const std::size_t used = m_use(bytes, last);
            m_checked = bytes.size() - used;
            return used;
        }
        // What came before is ASCII, the same in both readings: the rest of the file decides.
        Utf8Check check;
        if (check.add(std::string_view(other, static_cast<std::size_t>(end - other))) && !last)
            ahead.read([&](std::string_view more) { return check.add(more); });
        m_reading = check.valid() ? Reading::Utf8 : Reading::Windows1252;
    }
    if (m_reading == Reading::Utf8)
        return m_use(bytes, last);
    // Each byte converts on its own, so the pieces may fall anywhere; what `use` leaves waits
    // here, converted, and the file's bytes count as used.
    appendWindows1252AsUtf8(m_converted, bytes);
    m_converted.erase(0, m_use(m_converted, last));
    return bytes.size();
}

} // namespace tarvinex
