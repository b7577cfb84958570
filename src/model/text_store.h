#pragma once

#include "io/assertion.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

// The menu tree's texts, packed into one shared character buffer.
//
// Each text is known by its Place: where it starts in the buffer and how long it is, in eight
// bytes (a 40-bit offset and a 24-bit length; the rare text of 16 MiB or more keeps its length in
// a side table keyed by its offset). New and grown texts are appended at the buffer's end; a text
// that shrinks stays where it is. The bytes no text uses any more count as garbage, and once they
// outweigh the live texts compact() packs the live texts together again. The store knows nothing
// of who holds the places: compaction asks its owner to hand each live place over.
//
// A bulk load adopts the buffer it was read into as it is (reset()), and each text then takes its
// bytes from that buffer where they lie (adopt()), without a copy.

namespace tarvinex {

class TextStore {
public:
    // A text's place in the store. The default place holds the empty text.
    class Place {
    private:
        friend class TextStore;
        std::uint32_t offsetLow = 0; // offset bits 0..31
        std::uint32_t span = 0;      // offset bits 32..39 in the top byte, the length below
    };

    TextStore() = default;
    TextStore(const TextStore&) = delete;
    TextStore& operator=(const TextStore&) = delete;

    std::string_view text(Place place) const {
        return {m_chars.data() + offset(place), length(place)};
    }
    std::size_t length(Place place) const {
        const std::uint32_t length = place.span & kLongText;
        return length != kLongText ? length : longLength(offset(place));
    }
    // The whole buffer, live texts and garbage.
    std::string_view chars() const { return m_chars; }
    std::size_t garbage() const { return m_garbage; }

    // Throws std::length_error when `length` more bytes at the buffer's end would lie beyond
    // what a place records (1 TiB).
    void checkRoom(std::size_t length) const;
    // Appends a new text.
    Place append(std::string_view text);
    // Gives a text new content: in place when it is no longer than the old one (whose tail
    // becomes garbage), else appended (and all the old bytes become garbage). Returns true when
    // the text was appended.
    bool replace(Place& place, std::string_view text);
    // A text dropped: its bytes become garbage.
    void release(Place place);

    // Replaces the whole store by `chars`, all of it garbage until texts adopt parts of it.
    void reset(std::string chars);
    // A text made of bytes already in the buffer, left where they lie. The spans adopted must not
    // overlap each other or texts held otherwise. Called once for every text of a bulk load.
    Place adopt(std::size_t offset, std::size_t length) {
        TARVINEX_ASSERT(offset <= m_chars.size() && length <= m_chars.size() - offset,
                        "a text outside the loaded buffer");
        if (length >= kLongText || offset >> 40 != 0) [[unlikely]] {
            const Place place = makePlace(offset, length, m_longLengths);
            m_garbage -= length;
            return place;
        }
        m_garbage -= length;
        return shortPlace(offset, length);
    }

    // Whether garbage is large enough, and a large enough share, to be worth a compaction.
    bool worthCompacting() const;
    // Packs the live texts together in a new buffer and drops the garbage. visitPlaces(move) must
    // call move(Place&) once for every live text's place; move updates the place.
    template <class VisitPlaces>
    void compact(VisitPlaces&& visitPlaces);

private:
    static constexpr std::uint32_t kLongText = 0xFFFFFFu;
    using LongLengths = std::unordered_map<std::size_t, std::size_t>; // offset -> length

    static std::size_t offset(Place place) {
        return place.offsetLow | static_cast<std::size_t>(place.span >> 24) << 32;
    }
    std::size_t longLength(std::size_t offset) const;
    // For an offset below 1 TiB and a length below kLongText.
    static Place shortPlace(std::size_t offset, std::size_t length) {
        Place place;
        place.offsetLow = static_cast<std::uint32_t>(offset);
        place.span =
            static_cast<std::uint32_t>(offset >> 32) << 24 | static_cast<std::uint32_t>(length);
        return place;
    }
    // A place of offset and length; a long text's length goes into `longLengths`. Throws
    // std::length_error for an offset of 1 TiB or more.
    static Place makePlace(std::size_t offset, std::size_t length, LongLengths& longLengths);
    // The text at place copied to the end of packed, its new place returned.
    Place moveText(Place place, std::string& packed, LongLengths& longLengths) const;
    void takePacked(std::string packed, LongLengths longLengths);

    std::string m_chars;
    LongLengths m_longLengths;
    std::size_t m_garbage = 0;
};

template <class VisitPlaces>
void TextStore::compact(VisitPlaces&& visitPlaces) {
    std::string packed;
    packed.reserve(m_chars.size() - m_garbage);
    LongLengths longLengths;
    visitPlaces([&](Place& place) { place = moveText(place, packed, longLengths); });
    takePacked(std::move(packed), std::move(longLengths));
}

} // namespace tarvinex
