#include "model/text_store.h"

#include <cstring>
#include <stdexcept>

namespace tarvinex {

namespace {

// Offsets are recorded in 40 bits.
void checkOffset(std::size_t offset) {
    if (offset >> 40 != 0)
        throw std::length_error("item texts too long");
}

} // namespace

std::size_t TextStore::longLength(std::size_t offset) const {
    const auto it = m_longLengths.find(offset);
    TARVINEX_ASSERT(it != m_longLengths.end(), "a long text has its length recorded");
    return it->second;
}

TextStore::Place TextStore::makePlace(std::size_t offset, std::size_t length,
                                      LongLengths& longLengths) {
    checkOffset(offset);
    if (length < kLongText)
        return shortPlace(offset, length);
    longLengths[offset] = length;
    Place place = shortPlace(offset, 0);
    place.span |= kLongText;
    return place;
}

void TextStore::checkRoom(std::size_t length) const {
    checkOffset(m_chars.size() + length);
}

TextStore::Place TextStore::append(std::string_view text) {
    checkRoom(text.size());
    const Place place = makePlace(m_chars.size(), text.size(), m_longLengths);
    m_chars.append(text); // text may lie in m_chars itself: append copes with that
    return place;
}

bool TextStore::replace(Place& place, std::string_view text) {
    const std::size_t offset = TextStore::offset(place);
    const std::size_t length = this->length(place);
    if (text.size() <= length) {
        // Shrinking in place; the tail becomes garbage. The new text may be part of the old one.
        if (!text.empty())
            std::memmove(m_chars.data() + offset, text.data(), text.size());
        m_garbage += length - text.size();
        if ((place.span & kLongText) == kLongText)
            m_longLengths.erase(offset);
        place = makePlace(offset, text.size(), m_longLengths);
        return false;
    }
    checkRoom(text.size());
    m_garbage += length;
    if ((place.span & kLongText) == kLongText)
        m_longLengths.erase(offset);
    place = append(text);
    return true;
}

void TextStore::release(Place place) {
    m_garbage += length(place);
    if ((place.span & kLongText) == kLongText)
        m_longLengths.erase(offset(place));
}

void TextStore::reset(std::string chars) {
    // The old buffer goes with `old`, even when the new one is small enough to live inside the
    // string object (a plain move assignment would keep the old allocation for it).
    const std::string old = std::exchange(m_chars, std::move(chars));
    m_longLengths.clear();
    // Until texts take their bytes from it, the whole buffer belongs to none.
    m_garbage = m_chars.size();
}

bool TextStore::worthCompacting() const {
    constexpr std::size_t kMinGarbage = std::size_t{1} << 20;
    return m_garbage >= kMinGarbage && m_garbage * 2 >= m_chars.size();
}

TextStore::Place TextStore::moveText(Place place, std::string& packed,
                                     LongLengths& longLengths) const {
    const std::size_t offset = packed.size();
    const std::string_view text = this->text(place);
    packed.append(text);
    return makePlace(offset, text.size(), longLengths);
}

void TextStore::takePacked(std::string packed, LongLengths longLengths) {
    m_chars = std::move(packed);
    m_longLengths = std::move(longLengths);
    m_garbage = 0;
}

} // namespace tarvinex
