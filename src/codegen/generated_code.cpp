/*
 * Keeps every line in one buffer, each followed by CR LF, with m_ends marking where each line's
 * text stops. line, lines and joined cut the text back out by skipping those two bytes.
 */
#include "codegen/generated_code.h"

#include "io/large_buffer.h"

namespace tarvinex {

std::string_view GeneratedCode::line(std::size_t i) const {
    const std::size_t begin = i == 0 ? 0 : m_ends[i - 1] + 2;
    return std::string_view(m_chars).substr(begin, m_ends[i] - begin);
}

std::vector<std::string> GeneratedCode::lines() const {
    std::vector<std::string> out;
    out.reserve(lineCount());
    for (std::size_t i = 0; i < lineCount(); ++i)
        out.emplace_back(line(i));
    return out;
}

void GeneratedCode::clear() {
    m_chars.clear();
    m_ends.clear();
}

void GeneratedCode::reserve(std::size_t chars, std::size_t lines) {
    m_chars.reserve(chars + 2 * lines);
    adviseLargeBuffer(m_chars.data(), m_chars.capacity());
    m_ends.reserve(lines);
    adviseLargeBuffer(m_ends.data(), m_ends.capacity() * sizeof(std::size_t));
}

void GeneratedCode::appendLine(std::string_view text) {
    m_chars.append(text);
    finishLine();
}

std::string GeneratedCode::joined() const {
    std::string out;
    out.reserve(m_chars.size() - 2 * m_ends.size());
    std::size_t begin = 0;
    for (std::size_t end : m_ends) {
        out.append(m_chars, begin, end - begin);
        begin = end + 2;
    }
    return out;
}

} // namespace tarvinex
