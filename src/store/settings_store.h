#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

// The per-user settings store: named text values under one key, kept in a registry-export text
// file ($XDG_CONFIG_HOME/Kelvaro Tarvinex/settings.reg):
//
//   REGEDIT4
//
//   [HKEY_CURRENT_USER\SOFTWARE\Kelvaro Tarvinex]
//   "RunBefore"="1"
//
// Inside quotes, \\ is a backslash, \" a double quote, \r a carriage return and \n a line feed,
// so every text comes back byte for byte. Booleans are stored as "1"/"0", integers as decimal
// text. Lines the program does not write itself (comments, other keys, values of other types)
// are kept as they stand on every rewrite. Where a name has several lines the last one counts, as
// when the file is imported; a deletion line ("RunBefore"=-) leaves the value missing.
//
// Nothing is cached: every operation opens the key (taking an advisory lock, reading the file),
// does its reads or writes and closes it again. An open key finds each of its values by name at
// once, so reading or writing many values takes time in proportion to their number. A write
// replaces the file through a temporary file and a rename, so two running copies never lose each
// other's values and a crash never leaves a half-written store.

namespace tarvinex {

inline constexpr std::string_view kApplicationKey = "Kelvaro Tarvinex";

class SettingsKey;

// Value and key names compare without regard to ASCII case, as in the registry.
bool sameValueName(std::string_view a, std::string_view b);

class SettingsStore {
public:
    explicit SettingsStore(std::string filePath) : m_path(std::move(filePath)) {}

    // $XDG_CONFIG_HOME/Kelvaro Tarvinex/settings.reg, or ~/.config/... when that is unset or empty.
    static std::string defaultFilePath();
    const std::string& filePath() const { return m_path; }

    // The six operations; key is the application key name. Reads of a missing value give
    // false, 0 or the empty text; a value of another type throws
    // Error "Invalid data type for '<name>'"; a failed write throws
    // Error "Failed to set data for '<name>'".
    void writeBool(std::string_view key, std::string_view name, bool value) const;
    bool readBool(std::string_view key, std::string_view name) const;
    void writeInteger(std::string_view key, std::string_view name, std::int32_t value) const;
    std::int32_t readInteger(std::string_view key, std::string_view name) const;
    void writeString(std::string_view key, std::string_view name, std::string_view value) const;
    std::string readString(std::string_view key, std::string_view name) const;

private:
    std::string m_path;
};

// The store's key held open for several operations (one lock, one read of the file).
class SettingsKey {
public:
    SettingsKey(const SettingsStore& store, std::string_view key);
    ~SettingsKey();
    SettingsKey(const SettingsKey&) = delete;
    SettingsKey& operator=(const SettingsKey&) = delete;

    // The stored text, or nothing when the value is missing.
    std::optional<std::string> readText(std::string_view name) const;
    bool readBool(std::string_view name) const;
    std::int32_t readInteger(std::string_view name) const;
    std::string readString(std::string_view name) const;

    // Each write replaces the file at once, unless a batch is open.
    void writeText(std::string_view name, std::string_view text);
    void writeBool(std::string_view name, bool value);
    void writeInteger(std::string_view name, std::int32_t value);
    void writeString(std::string_view name, std::string_view value);

    // A batch of writes: they change the key in memory, and commitBatch() replaces the file once
    // with all of them. When that fails the file and the key keep every previous value (a later
    // write does not bring the batch's values along) and the error names the batch's first value,
    // the one a write-at-once would have failed on. A batch never committed writes nothing.
    void beginBatch();
    void commitBatch();

private:
    struct Entry;
    // Where a value of the key stands: in the file's lines, or among the values new to the key.
    struct Place {
        bool added = false;
        std::size_t index = 0;
    };
    struct Lines {
        std::vector<Entry> file;  // the file's logical lines, as read
        std::vector<Entry> added; // values new to the key, written before file[insertAt]
        std::size_t insertAt = 0; // after the key's last line
        bool keyFound = false;    // the file holds the key's section
        std::unordered_map<std::string, Place> values; // by lower-case name, the last of each
    };
    std::string m_path;
    std::string m_section;
    int m_lockFd = -1;
    Lines m_lines;
    bool m_batch = false;
    std::optional<std::string> m_batchFirst; // the first value written in the open batch
    Lines m_beforeBatch;                     // the key as the file holds it, while a batch is open

    const Entry* find(std::string_view name) const;
    Entry& at(Place place);
    void writeFile(std::string_view failedName);
};

// Writes gathered in memory and put into the store later in one batch: for a procedure that
// shows dialogs between its writes, so that the key is not held open (and other running copies
// kept waiting) meanwhile. Values are encoded as the key's own writes encode them.
class SettingsWrites {
public:
    void writeBool(std::string_view name, bool value);
    void writeInteger(std::string_view name, std::int32_t value);
    void writeString(std::string_view name, std::string_view value);
    bool empty() const { return m_values.empty(); }

    // Opens the key and writes every value gathered, in order, as one batch (one rewrite of the
    // file), then forgets them. Throws as SettingsKey::commitBatch does.
    void commit(const SettingsStore& store, std::string_view key);

private:
    std::vector<std::pair<std::string, std::string>> m_values;
};

} // namespace tarvinex
