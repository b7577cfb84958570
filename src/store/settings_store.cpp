/*
 * Implements the settings store on a REGEDIT4-style text file. Opening a SettingsKey takes an
 * exclusive flock on a sibling ".lock" file, parses the store into logical lines and indexes the
 * values under its section by lower-cased name. Reads look values up in that index. Writes either
 * replace an existing line in place or append to a list of added lines, which writeFile splices in
 * after the section's last non-empty line before rewriting the whole file. Each of SettingsStore's
 * single operations opens a fresh key, and SettingsWrites replays its gathered values through one
 * key batch.
 */
#include "store/settings_store.h"

#include "io/error.h"
#include "io/text_file.h"
#include "store/value_text.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tarvinex {

namespace {

// Prefixed to the key name to form the section header that the parser matches and writeText
// creates.
constexpr std::string_view kRoot = "HKEY_CURRENT_USER\\SOFTWARE\\";
constexpr std::string_view kHeader = "REGEDIT4";

// Escapes only backslash, double quote, CR and LF, which unquote reverses; for example the text
// C:\x is written as "C:\\x".
std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '"':
            out += "\\\"";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += c;
        }
    }
    out += '"';
    return out;
}

// Reads a quoted text starting at line[pos] == '"'; pos ends after the closing quote.
std::optional<std::string> unquote(std::string_view line, std::size_t& pos) {
    if (pos >= line.size() || line[pos] != '"')
        return std::nullopt;
    std::string out;
    for (std::size_t i = pos + 1; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '"') {
            pos = i + 1;
            return out;
        }
        // An unknown escape keeps both characters, so \t reads back as a backslash and a t.
        if (c == '\\' && i + 1 < line.size()) {
            const char e = line[++i];
            switch (e) {
            case '\\':
            case '"':
                out += e;
                break;
            case 'r':
                out += '\r';
                break;
            case 'n':
                out += '\n';
                break;
            default:
                out += '\\';
                out += e;
            }
            continue;
        }
        out += c;
    }
    // No closing quote on the line, so the text is not a quoted text; a backslash in last place
    // also ends here.
    return std::nullopt;
}

// Reads hex byte pairs separated by commas, blanks and backslash-newline continuations; any other
// character rejects the whole value. Example: "41,42,00" gives the bytes 'A','B',0 and, after the
// trailing zero is stripped, the text "AB".
std::optional<std::string> decodeHexText(std::string_view data) {
    std::string bytes;
    int high = -1;
    for (char c : data) {
        int v;
        if (c >= '0' && c <= '9')
            v = c - '0';
        else if (c >= 'a' && c <= 'f')
            v = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v = c - 'A' + 10;
        else if (c == ',' || c == ' ' || c == '\t' || c == '\\' || c == '\n' || c == '\r')
            continue;
        else
            return std::nullopt;
        // Two digits make one byte, high digit first; a lone digit left at the end is dropped.
        if (high < 0) {
            high = v;
        } else {
            bytes += static_cast<char>(high * 16 + v);
            high = -1;
        }
    }
    // Trailing zero bytes are stripped, so the terminator stored with the text does not reach the
    // caller.
    while (!bytes.empty() && bytes.back() == '\0')
        bytes.pop_back();
    return bytes;
}

std::string trimRight(std::string_view s) {
    std::size_t n = s.size();
    // Only the right end is trimmed, so a line is rewritten with its indentation; dropping '\r'
    // also handles CRLF files.
    while (n > 0 && (s[n - 1] == ' ' || s[n - 1] == '\t' || s[n - 1] == '\r'))
        --n;
    return std::string(s.substr(0, n));
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    // A path with no slash lies in the current folder.
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// Creates the store's folder (private to its user) and the folders above it as needed.
bool makeFolder(const std::string& folder) {
    struct stat st {};
    // An existing path counts only if it is a folder; an existing file in its place fails.
    if (::stat(folder.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    const std::size_t slash = folder.find_last_of('/');
    // Recurses up to the first existing ancestor; slash > 0 stops at the root, so "/a" is made
    // directly by mkdir.
    if (slash != std::string::npos && slash > 0 && !makeFolder(folder.substr(0, slash)))
        return false;
    // EEXIST covers another process creating the folder between the stat and the mkdir.
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// The name a value is found by: names compare without regard to ASCII case.
std::string nameKey(std::string_view name) {
    std::string key(name);
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

} // namespace

// Folds only A to Z, so any other bytes must match exactly; the parser uses it to match section
// headers against the key.
bool sameValueName(std::string_view a, std::string_view b) {
    const auto lower = [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// One logical line of the file: a value of some key, or anything else, kept as written.
struct SettingsKey::Entry {
    std::string raw;    // the text as in the file, continuation lines joined with '\n'
    bool inKey = false; // it stands under this key
    // Set only for a line under the key that parsed as a quoted name followed by '='.
    bool isValue = false;
    std::string name;
    // Text is a readable text value and Deleted a "name"=- line. Other covers every other line,
    // including values of other types.
    enum class Kind { Text, Deleted, Other } kind = Kind::Other;
    // The decoded text; filled only for Kind::Text.
    std::string text;
};

// With XDG_CONFIG_HOME unset or empty and no HOME, the home folder comes from the password entry,
// or /tmp when there is none.
std::string SettingsStore::defaultFilePath() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else {
        const char* home = std::getenv("HOME");
        if (!home || !*home) {
            const passwd* pw = ::getpwuid(::getuid());
            home = pw ? pw->pw_dir : "/tmp";
        }
        base = std::string(home) + "/.config";
    }
    return base + "/" + std::string(kApplicationKey) + "/settings.reg";
}

SettingsKey::SettingsKey(const SettingsStore& store, std::string_view key)
    : m_path(store.filePath()), m_section(std::string(kRoot) + std::string(key)) {
    const std::string folder = folderOf(m_path);
    if (makeFolder(folder)) {
        // The lock sits on a separate file, because the store itself is replaced by rename, and a
        // lock on it would stay on the old file. If the folder or lock file cannot be made, the
        // key works without a lock.
        m_lockFd = ::open((m_path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (m_lockFd >= 0) {
            // Blocks until any other holder lets go; it retries only when a signal interrupts the
            // wait.
            while (::flock(m_lockFd, LOCK_EX) != 0 && errno == EINTR) {
            }
        }
    }

    std::string content;
    if (regularFileExists(m_path)) {
        try {
            content = readWholeFile(m_path);
        } catch (const Error&) {
            content.clear(); // an unreadable store reads as an empty key
        }
    }

    bool inKey = false;
    std::size_t pos = 0;
    // A last line with no '\n' is taken too; pos = end + 1 then passes content.size() and ends the
    // loop.
    while (pos < content.size()) {
        std::size_t end = content.find('\n', pos);
        if (end == std::string::npos)
            end = content.size();
        Entry e;
        e.raw = trimRight(std::string_view(content).substr(pos, end - pos));
        pos = end + 1;
        // Values of other types may go on over several lines, each ending in a backslash; the
        // lines that go on begin with blanks, so a value line after a stray backslash stays one.
        while (!e.raw.empty() && e.raw.back() == '\\' && e.raw.front() == '"' &&
               e.raw.find("\"=\"") == std::string::npos && pos < content.size() &&
               (content[pos] == ' ' || content[pos] == '\t')) {
            end = content.find('\n', pos);
            if (end == std::string::npos)
                end = content.size();
            e.raw += '\n';
            e.raw += trimRight(std::string_view(content).substr(pos, end - pos));
            pos = end + 1;
        }
        if (!e.raw.empty() && e.raw.front() == '[' && e.raw.back() == ']') {
            // Every section header sets inKey afresh, so lines under other sections are not
            // indexed. A second header for this key indexes its lines again.
            inKey = sameValueName(std::string_view(e.raw).substr(1, e.raw.size() - 2), m_section);
            m_lines.keyFound = m_lines.keyFound || inKey;
        } else if (inKey && !e.raw.empty() && e.raw.front() == '"') {
            std::size_t p = 0;
            auto name = unquote(e.raw, p);
            // A quoted line under the key with no '=' right after the name stays an Other line and
            // is not a value.
            if (name && p < e.raw.size() && e.raw[p] == '=') {
                ++p;
                e.isValue = true;
                e.name = std::move(*name);
                const std::string_view data = std::string_view(e.raw).substr(p);
                if (!data.empty() && data.front() == '"') {
                    std::size_t q = p;
                    auto text = unquote(e.raw, q);
                    // q must reach the line's end; anything after the closing quote leaves the
                    // kind Other, which reading rejects.
                    if (text && q == e.raw.size()) {
                        e.kind = Entry::Kind::Text;
                        e.text = std::move(*text);
                    }
                } else if (data.rfind("hex(1):", 0) == 0 || data.rfind("hex(2):", 0) == 0) {
                    // Text values written in hexadecimal: plain and expandable texts.
                    if (auto text = decodeHexText(data.substr(7))) {
                        // The 7-character type prefix has been skipped; undecodable hex leaves the
                        // kind Other.
                        e.kind = Entry::Kind::Text;
                        e.text = std::move(*text);
                    }
                } else if (data == "-") {
                    // A deletion line: the value is missing, unless a later line sets it.
                    e.kind = Entry::Kind::Deleted;
                }
            }
        }
        e.inKey = inKey;
        // The index the entry will have once pushed. Example: under REGEDIT4, blank, [section],
        // "A"="1", blank, insertAt becomes 4, so added values go before the trailing blank.
        const std::size_t index = m_lines.file.size();
        if (e.isValue)
            m_lines.values[nameKey(e.name)] = Place{false, index}; // the last one wins
        // New values go after the key's last line that is not empty.
        if (inKey && !e.raw.empty())
            m_lines.insertAt = index + 1;
        m_lines.file.push_back(std::move(e));
    }
}

SettingsKey::~SettingsKey() {
    if (m_lockFd >= 0)
        ::close(m_lockFd); // releases the lock
}

const SettingsKey::Entry* SettingsKey::find(std::string_view name) const {
    const auto it = m_lines.values.find(nameKey(name));
    if (it == m_lines.values.end())
        return nullptr;
    const Place& place = it->second;
    // Place picks the vector. Indexes stay valid because writes only push onto added or replace
    // entries in place.
    return place.added ? &m_lines.added[place.index] : &m_lines.file[place.index];
}

SettingsKey::Entry& SettingsKey::at(Place place) {
    return place.added ? m_lines.added[place.index] : m_lines.file[place.index];
}

std::optional<std::string> SettingsKey::readText(std::string_view name) const {
    const Entry* e = find(name);
    // A deletion line reads as missing, just like an absent name.
    if (!e || e->kind == Entry::Kind::Deleted)
        return std::nullopt;
    // A value of another type, or a hex type other than 1 or 2, throws instead of reading as
    // missing.
    if (e->kind != Entry::Kind::Text)
        throw Error("Invalid data type for '" + std::string(name) + "'");
    return e->text;
}

bool SettingsKey::readBool(std::string_view name) const {
    const auto text = readText(name);
    // Missing reads as false; present text goes through textToBool.
    return text && textToBool(*text);
}

std::int32_t SettingsKey::readInteger(std::string_view name) const {
    const auto text = readText(name);
    return text ? textToInteger(*text) : 0;
}

std::string SettingsKey::readString(std::string_view name) const {
    return readText(name).value_or(std::string());
}

void SettingsKey::writeText(std::string_view name, std::string_view text) {
    std::optional<Lines> before;
    // Outside a batch, a copy of the whole key is kept so that a failed rewrite can restore it.
    if (!m_batch)
        before = m_lines;

    Entry written;
    written.raw = quote(name) + "=" + quote(text);
    written.inKey = true;
    written.isValue = true;
    written.name = std::string(name);
    written.kind = Entry::Kind::Text;
    written.text = std::string(text);
    std::string key = nameKey(name);
    // An existing value's line keeps its position and is replaced, even a deletion line or a value
    // of another type; the name is rewritten in the casing given here.
    if (const auto it = m_lines.values.find(key); it != m_lines.values.end()) {
        at(it->second) = std::move(written);
    } else {
        if (!m_lines.keyFound) {
            // The key's section goes at the end of the file, after a blank line.
            std::vector<Entry>& file = m_lines.file;
            if (file.empty()) {
                Entry header;
                header.raw = kHeader;
                file.push_back(std::move(header));
            }
            // Ensures one blank line before the new section; an empty file becomes REGEDIT4, a
            // blank line, then the section header.
            if (!file.back().raw.empty())
                file.push_back(Entry{});
            Entry section;
            section.raw = "[" + m_section + "]";
            section.inKey = true;
            file.push_back(std::move(section));
            // Added values then follow the new header at the file's end.
            m_lines.insertAt = file.size();
            m_lines.keyFound = true;
        }
        // Indexed by its place in added, so a later write of the same name replaces this entry.
        m_lines.values.emplace(std::move(key), Place{true, m_lines.added.size()});
        m_lines.added.push_back(std::move(written));
    }

    if (m_batch) {
        // Only the first name is kept, for the commit's error message.
        if (!m_batchFirst)
            m_batchFirst = std::string(name);
        return;
    }
    try {
        writeFile(name);
    } catch (...) {
        // Restores the lines, the index and keyFound together.
        m_lines = std::move(*before); // the key stays as the file is
        throw;
    }
}

void SettingsKey::writeFile(std::string_view failedName) {
    std::string bytes;
    const auto add = [&bytes](const Entry& e) {
        bytes += e.raw;
        bytes += '\n';
    };
    // Added values go just before file[insertAt]; when insertAt is past the last line they are
    // appended after the loop.
    for (std::size_t i = 0; i < m_lines.file.size(); ++i) {
        if (i == m_lines.insertAt)
            std::for_each(m_lines.added.begin(), m_lines.added.end(), add);
        add(m_lines.file[i]);
    }
    if (m_lines.insertAt >= m_lines.file.size())
        std::for_each(m_lines.added.begin(), m_lines.added.end(), add);
    const auto fail = [&]() {
        return Error("Failed to set data for '" + std::string(failedName) + "'");
    };
    // The folder is made again in case it vanished since the key was opened; either failure throws
    // the error naming failedName.
    if (!makeFolder(folderOf(m_path)))
        throw fail();
    try {
        writeFileSafely(m_path, bytes, FileAccess::Private);
    } catch (const Error&) {
        throw fail();
    }
}

void SettingsKey::beginBatch() {
    m_batch = true;
    m_batchFirst.reset();
    // A snapshot for restoring the key if the commit fails.
    m_beforeBatch = m_lines;
}

void SettingsKey::commitBatch() {
    m_batch = false;
    // A batch with no writes leaves the file untouched.
    if (!m_batchFirst)
        return; // nothing was written
    // Copied before the reset, since writeFile takes only a view.
    const std::string first = *m_batchFirst;
    m_batchFirst.reset();
    try {
        writeFile(first);
    } catch (...) {
        m_lines = std::move(m_beforeBatch); // the key stays as the file is
        throw;
    }
    // Frees the snapshot once the file holds the batch.
    m_beforeBatch = {};
}

void SettingsKey::writeBool(std::string_view name, bool value) {
    writeText(name, boolToText(value));
}

void SettingsKey::writeInteger(std::string_view name, std::int32_t value) {
    writeText(name, integerToText(value));
}

void SettingsKey::writeString(std::string_view name, std::string_view value) {
    writeText(name, value);
}

void SettingsStore::writeBool(std::string_view key, std::string_view name, bool value) const {
    // Each single operation opens, locks and reads the key for one value; a write also rewrites
    // the file.
    SettingsKey(*this, key).writeBool(name, value);
}

bool SettingsStore::readBool(std::string_view key, std::string_view name) const {
    return SettingsKey(*this, key).readBool(name);
}

void SettingsStore::writeInteger(std::string_view key, std::string_view name,
                                 std::int32_t value) const {
    SettingsKey(*this, key).writeInteger(name, value);
}

std::int32_t SettingsStore::readInteger(std::string_view key, std::string_view name) const {
    return SettingsKey(*this, key).readInteger(name);
}

void SettingsStore::writeString(std::string_view key, std::string_view name,
                                std::string_view value) const {
    SettingsKey(*this, key).writeString(name, value);
}

std::string SettingsStore::readString(std::string_view key, std::string_view name) const {
    return SettingsKey(*this, key).readString(name);
}

void SettingsWrites::writeBool(std::string_view name, bool value) {
    // Values are encoded when gathered, so commit only passes text on.
    m_values.emplace_back(name, boolToText(value));
}

void SettingsWrites::writeInteger(std::string_view name, std::int32_t value) {
    m_values.emplace_back(name, integerToText(value));
}

void SettingsWrites::writeString(std::string_view name, std::string_view value) {
    m_values.emplace_back(name, value);
}

void SettingsWrites::commit(const SettingsStore& store, std::string_view key) {
    // With nothing gathered, the key is not even opened, so no folder, lock file or section is
    // created.
    if (m_values.empty())
        return;
    SettingsKey k(store, key);
    k.beginBatch();
    for (const auto& [name, text] : m_values)
        k.writeText(name, text);
    // Cleared before commitBatch, so the values are forgotten even when the commit throws.
    m_values.clear();
    k.commitBatch();
}

} // namespace tarvinex
