/*
 * Turns a Windows registry export into text settings. The bytes are decoded first: UTF-16LE after
 * an FF FE mark, else file text with any UTF-8 mark removed. logicalLines then joins continued
 * hexadecimal lines, and the first line must name a known export version. Each key and value line
 * is checked whether or not its key is the program's, so any malformed line throws. Only text
 * values under the program's key are kept. importRegistryExport reads and checks the whole export
 * before it writes anything, then commits every value in one batch.
 */
#include "import/registry_import.h"

#include "io/error.h"
#include "io/text_file.h"
#include "model/options.h"
#include "model/text_encoding.h"
#include "store/settings_store.h"
#include "store/value_text.h"

#include <cstdint>
#include <optional>

namespace tarvinex {

namespace {

constexpr std::string_view kVersion4 = "REGEDIT4";
constexpr std::string_view kVersion5 = "Windows Registry Editor Version 5.00";
constexpr std::string_view kProgramKey = "HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex";

// The number is that of the physical line where the logical line began, so a joined hexadecimal
// list reports its first line.
[[noreturn]] void bad(std::size_t line, const std::string& what) {
    throw Error("Registry export, line " + std::to_string(line) + ": " + what);
}

// "hex(2):41,00,42,00" -> the bytes; nothing when the list is not hexadecimal byte pairs.
std::optional<std::string> hexBytes(std::string_view list) {
    std::string bytes;
    std::size_t i = 0;
    const auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9')
            return c - '0';
        // Upper-case letters are folded to lower case, so "A" to "F" count as digits as well.
        c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    // Each round reads two digits, any blanks, and then a comma or the end. "41, 00" gives "A\0"
    // and a trailing comma as in "41," is accepted. An empty list gives an empty string. "4", "4g"
    // and "41 00" give nothing.
    while (i < list.size()) {
        while (i < list.size() && (list[i] == ' ' || list[i] == '\t'))
            ++i;
        if (i == list.size())
            break;
        if (i + 1 >= list.size() || digit(list[i]) < 0 || digit(list[i + 1]) < 0)
            return std::nullopt;
        bytes += static_cast<char>(digit(list[i]) * 16 + digit(list[i + 1]));
        i += 2;
        while (i < list.size() && (list[i] == ' ' || list[i] == '\t'))
            ++i;
        if (i < list.size() && list[i] != ',')
            return std::nullopt;
        // This steps over the comma. After the last pair, i passes the end, which still ends the
        // loop.
        ++i;
    }
    return bytes;
}

// A quoted text starting at text[pos] == '"', with \\ and \" taken apart; pos ends after it.
std::optional<std::string> quoted(std::string_view text, std::size_t& pos) {
    if (pos >= text.size() || text[pos] != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = pos + 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        if (c == '\\' && i + 1 < text.size() && (text[i + 1] == '\\' || text[i + 1] == '"'))
            ++i;
        out += text[i];
    }
    return std::nullopt;
}

// The store values the program reads as a number or a switch.
bool isNumberOrSwitch(std::string_view name) {
    // The fixed names are checked first, then every generator option stored as Bool or Integer,
    // all through sameValueName.
    for (const std::string_view known : {"RunBefore", "CurrentTabsheet", "Form1_Left", "Form1_Top",
                                         "Form1_Width", "Form1_Height"}) {
        if (sameValueName(name, known))
            return true;
    }
    for (const OptionInfo& info : GeneratorOptions::all()) {
        if ((info.storedAs == StoredAs::Bool || info.storedAs == StoredAs::Integer) &&
            sameValueName(info.storedName, name))
            return true;
    }
    return false;
}

// The export's text, one string per logical line (continuations joined), with line numbers.
struct Line {
    std::size_t number;
    std::string text;
};

std::vector<Line> logicalLines(std::string_view text) {
    std::vector<Line> lines;
    std::size_t number = 0;
    bool continued = false;
    std::size_t start = 0;
    // The test uses <= so that an empty text still gives one line and a text ending in "\n" gives
    // a last empty line. Blank lines are skipped later.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // This counts physical lines, so the number stays right after joins.
        ++number;
        if (continued) {
            // The continuation's leading blanks are removed before it is appended:
            // "\"X\"=hex:41,\\" followed by "  42" becomes "\"X\"=hex:41,42".
            while (!line.empty() && (line.front() == ' ' || line.front() == '\t'))
                line.remove_prefix(1);
            lines.back().text += line;
        } else {
            lines.push_back({number, std::string(line)});
        }
        // A hexadecimal list goes on in the next line after a backslash.
        continued = !lines.back().text.empty() && lines.back().text.back() == '\\' &&
                    lines.back().text.find("=hex") != std::string::npos;
        // The joining backslash is dropped. Because the joined text is tested again, a
        // continuation that itself ends in a backslash carries on to the next line.
        if (continued)
            lines.back().text.pop_back();
        if (end == text.size())
            break;
        start = end + 1;
    }
    return lines;
}

} // namespace

RegistryExport readRegistryExport(std::string_view bytes) {
    std::string text;
    bool unicode = false;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
        static_cast<unsigned char>(bytes[1]) == 0xFE) {
        const std::optional<std::string> decoded = utf16LeToUtf8(bytes.substr(2));
        if (!decoded)
            throw Error("Registry export: the UTF-16 text is broken");
        text = *decoded;
        unicode = true;
    } else {
        if (bytes.substr(0, 3) == "\xEF\xBB\xBF")
            bytes.remove_prefix(3);
        text = utf8FromFileText(std::string(bytes));
    }

    const std::vector<Line> lines = logicalLines(text);
    const std::string_view first = lines.empty() ? std::string_view() : lines.front().text;
    // A UTF-16 export must say Version 5.00. An ANSI export may say either REGEDIT4 or Version
    // 5.00.
    if (first != (unicode ? kVersion5 : kVersion4) && first != kVersion5)
        throw Error("Not a registry export: the first line is neither \"REGEDIT4\" nor \"" +
                    std::string(kVersion5) + "\"");

    RegistryExport result;
    bool inProgramKey = false;
    std::string key;
    // This is set after the key's first value, so each other key is counted once however many
    // values it holds. Keys with no values are never counted.
    bool keyCounted = false;
    // The keys with values that are not the program's: a whole export holds thousands.
    std::size_t otherKeys = 0;
    std::string firstOtherKey;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const Line& line = lines[i];
        const std::string_view t = line.text;
        if (t.empty() || t.front() == ';')
            continue;
        if (t.front() == '[') {
            // t cannot be empty here. A key such as "[-HKEY_...]" keeps its "-", does not match
            // the program's key, and so counts as another key.
            if (t.back() != ']')
                bad(line.number, "a key line without its closing \"]\"");
            key = std::string(t.substr(1, t.size() - 2));
            inProgramKey = sameValueName(key, kProgramKey);
            keyCounted = false;
            continue;
        }
        // A value with no key before it, or one after "[]", ends reading here.
        if (key.empty())
            bad(line.number, "a value before the first key");

        std::size_t pos = 0;
        std::string name;
        if (t.front() == '@') {
            name = "@";
            pos = 1;
        } else if (const auto n = quoted(t, pos)) {
            name = *n;
        } else {
            bad(line.number, "a value line that does not begin with a quoted name");
        }
        if (pos >= t.size() || t[pos] != '=')
            bad(line.number, "no \"=\" after the value's name");
        ++pos;
        const std::string_view data = t.substr(pos);

        std::optional<std::string> value;
        std::string kind;
        // The quoted text must end exactly at the end of the line; anything after its closing
        // quote is an error.
        if (!data.empty() && data.front() == '"') {
            std::size_t end = 0;
            value = quoted(data, end);
            if (!value || end != data.size())
                bad(line.number, "the text of \"" + name + "\" is not closed by a quote");
        } else if (data == "-") {
            kind = "a deletion";
        } else if (data.substr(0, 6) == "dword:") {
            kind = "a number (dword)";
        } else if (data.substr(0, 7) == "hex(2):") {
            // An expandable text: taken as stored, without expanding anything.
            const auto raw = hexBytes(data.substr(7));
            if (!raw)
                bad(line.number, "the bytes of \"" + name + "\" are not hexadecimal pairs");
            // In a Version 5.00 file the bytes are UTF-16LE, otherwise file text. The stored
            // terminating NULs are then removed. For example, "hex(2):41,00,42,00,00,00" in a
            // UTF-16 export gives "AB".
            std::optional<std::string> decoded =
                unicode ? utf16LeToUtf8(*raw) : std::optional(utf8FromFileText(*raw));
            if (!decoded)
                bad(line.number, "the text of \"" + name + "\" is broken");
            while (!decoded->empty() && decoded->back() == '\0')
                decoded->pop_back();
            value = std::move(decoded);
        } else if (data.substr(0, 3) == "hex") {
            const std::size_t colon = data.find(':');
            if (colon == std::string_view::npos || !hexBytes(data.substr(colon + 1)))
                bad(line.number, "the bytes of \"" + name + "\" are not hexadecimal pairs");
            kind = "binary data (" + std::string(data.substr(0, colon)) + ")";
        } else {
            bad(line.number, "the value of \"" + name + "\" is of no known kind");
        }

        // The key filter comes after every check, so a bad line under another key still throws.
        if (!inProgramKey) {
            // The post-increment tests the old count, so only the first other key's name is kept.
            if (!keyCounted && otherKeys++ == 0)
                firstOtherKey = key;
            keyCounted = true;
            continue;
        }
        if (!value) {
            result.skipped.push_back("\"" + name + "\": " + kind + ", skipped");
            continue;
        }
        if (name == "@") {
            result.skipped.push_back("the key's default value, skipped");
            continue;
        }
        // A name read as a number or switch whose text does not parse is skipped, not stored.
        if (isNumberOrSwitch(name) && !parseStoredInteger(*value)) {
            result.skipped.push_back("\"" + name + "\": \"" + *value +
                                     "\" is not a number, skipped");
            continue;
        }
        result.values.emplace_back(std::move(name), std::move(*value));
    }
    // For example, three other keys give "[A] and 2 other keys: not the program's keys, skipped".
    if (otherKeys == 1)
        result.skipped.push_back("[" + firstOtherKey + "]: not the program's key, skipped");
    else if (otherKeys > 1)
        result.skipped.push_back("[" + firstOtherKey + "] and " + std::to_string(otherKeys - 1) +
                                 (otherKeys == 2 ? " other key" : " other keys") +
                                 ": not the program's keys, skipped");
    return result;
}

// The export is read and parsed in full before any write is queued, and every value is written as
// a string. An Error from reading comes before commit.
std::vector<std::string> importRegistryExport(const SettingsStore& store, const std::string& path) {
    RegistryExport exported = readRegistryExport(readWholeFile(path));
    SettingsWrites writes;
    for (const auto& [name, text] : exported.values)
        writes.writeString(name, text);
    writes.commit(store, kApplicationKey);
    return std::move(exported.skipped);
}

} // namespace tarvinex
