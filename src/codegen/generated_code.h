#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace tarvinex {

// An ordered list of text lines. The lines carry no terminator of their own; the buffer keeps each
// followed by CR LF, which is how every file the code goes to wants them, so a generated page of
// a million menu items is two allocations and is written out without another copy.
class GeneratedCode {
public:
    std::size_t lineCount() const { return m_ends.size(); }
    bool empty() const { return m_ends.empty(); }
    std::string_view line(std::size_t i) const;
    std::vector<std::string> lines() const;

    void clear();
    void reserve(std::size_t chars, std::size_t lines);
    void appendLine(std::string_view text);
    // Builds a line from pieces: any number of add, then finishLine.
    void add(std::string_view piece) { m_chars.append(piece); }
    void add(char c) { m_chars.push_back(c); }
    void add(std::size_t count, char c) { m_chars.append(count, c); }
    void finishLine() {
        m_ends.push_back(m_chars.size());
        m_chars += "\r\n";
    }

    // Every line followed by CR LF: the bytes of a code file or the preview page.
    const std::string& toFileBytes() const { return m_chars; }
    // All lines joined with nothing in between.
    std::string joined() const;

private:
    std::string m_chars;
    std::vector<std::size_t> m_ends;
};

} // namespace tarvinex
