/*
 * Tests reading a registry export into the program's settings store. importRegistryExport writes
 * an export's values to the store and returns lines naming what it skipped. readRegistryExport
 * parses text alone into values and skipped lines. The fixture gives each test a temporary
 * directory, a store file in it, and an export path that import fills with bytes before reading.
 * Cases cover both export editions: the ANSI one in the Windows code page and the version 5 one in
 * UTF-16. They also cover bad exports that must leave the store as it was, large exports, and a
 * missing file.
 */
#include "import/registry_import.h"
#include "io/error.h"
#include "store/settings_store.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace tarvinex {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// The program's key as the store names it; every read and write here goes through it.
constexpr std::string_view K = kApplicationKey;

// UTF-8 to UTF-16LE with a byte-order mark, as the registry editor of Windows writes version 5.
std::string asUtf16(std::string_view utf8) {
    // The bytes FF FE first mark the text as UTF-16 with the low byte of each unit first.
    std::string out = "\xFF\xFE";
    // Writes one 16-bit code unit, low byte first.
    const auto unit = [&](std::uint32_t u) {
        out += static_cast<char>(u & 0xFF);
        out += static_cast<char>(u >> 8);
    };
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        std::uint32_t c;
        int n;
        // The lead byte gives the sequence length: below 0x80 one byte, below 0xE0 two, below 0xF0
        // three, otherwise four. Its low bits start the code point.
        if (b < 0x80) {
            c = b;
            n = 1;
        } else if (b < 0xE0) {
            c = b & 0x1F;
            n = 2;
        } else if (b < 0xF0) {
            c = b & 0x0F;
            n = 3;
        } else {
            c = b & 0x07;
            n = 4;
        }
        // Each continuation byte adds its low six bits.
        for (int k = 1; k < n; ++k)
            c = c << 6 | (static_cast<unsigned char>(utf8[i + static_cast<std::size_t>(k)]) & 0x3F);
        i += static_cast<std::size_t>(n);
        // Code points past 16 bits split into a surrogate pair. For U+1F600, 0x1F600 - 0x10000 =
        // 0xF600, giving 0xD800 + 0x3D = 0xD83D and 0xDC00 + 0x200 = 0xDE00.
        if (c >= 0x10000) {
            unit(0xD800 + ((c - 0x10000) >> 10));
            unit(0xDC00 + ((c - 0x10000) & 0x3FF));
        } else {
            unit(c);
        }
    }
    return out;
}

struct RegistryImportTest : testing::Test {
    TempDir dir;
    // The store's file sits in a config folder of the temporary directory; MissingFileIsAnError
    // checks that no file appears there when the import fails.
    SettingsStore store{dir.file("config/settings.reg")};
    std::string exportFile = dir.file("export.reg");

    // Writes the bytes to the export path, then imports that file and returns the skipped lines.
    std::vector<std::string> import(std::string_view bytes) {
        writeBytes(exportFile, bytes);
        return importRegistryExport(store, exportFile);
    }
};

// What both editions of the export hold, with what the store must read back.
constexpr std::string_view kValues =
    "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\r\n"
    "\"RunBefore\"=\"1\"\r\n"
    "\"AppletName\"=\"Caf\xC3\xA9 \\\"Men\xC3\xBC\\\" \\\\ \xE2\x82\xAC\"\r\n"
    "\"WidthUpDown\"=\"$1F\"\r\n"
    "\"HeightUpDown\"=\"tall\"\r\n"
    "\"MaximizedOnce\"=\"kept as it stands\"\r\n"
    "\"NoNagMode\"=dword:00000001\r\n"
    "@=\"default\"\r\n"
    "\r\n"
    "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex\\Recent]\r\n"
    "\"File1\"=\"c:\\\\menu.txt\"\r\n";

// Both editions must give the same store. Escaped quotes and backslashes are decoded, and "$1F"
// reads as 31. A non-number, a dword, the default value and a subkey are each skipped with one
// line, in file order.
void expectImported(const SettingsStore& store, const std::vector<std::string>& skipped) {
    EXPECT_TRUE(store.readBool(K, "RunBefore"));
    EXPECT_EQ(store.readString(K, "AppletName"), "Caf\xC3\xA9 \"Men\xC3\xBC\" \\ \xE2\x82\xAC");
    EXPECT_EQ(store.readInteger(K, "WidthUpDown"), 31);
    EXPECT_EQ(store.readString(K, "MaximizedOnce"), "kept as it stands");
    EXPECT_EQ(store.readString(K, "HeightUpDown"), "") << "a number that reads as none";
    // NoNagMode was skipped, so the store gives its false default.
    EXPECT_FALSE(store.readBool(K, "NoNagMode"));
    EXPECT_EQ(skipped, (std::vector<std::string>{
                           "\"HeightUpDown\": \"tall\" is not a number, skipped",
                           "\"NoNagMode\": a number (dword), skipped",
                           "the key's default value, skipped",
                           "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex\\Recent]: not the "
                           "program's key, skipped",
                       }));
}

TEST_F(RegistryImportTest, AnsiExportIsReadAsWindows1252) {
    std::string ansi = "REGEDIT4\r\n\r\n" + std::string(kValues);
    // The same text in the Windows code page: é, ü and € are single bytes there.
    for (const auto& [utf8, cp1252] : {std::pair<std::string_view, char>{"\xC3\xA9", '\xE9'},
                                       {"\xC3\xBC", '\xFC'},
                                       {"\xE2\x82\xAC", '\x80'}}) {
        // Each UTF-8 sequence is replaced in place by its single code-page byte, so the ANSI file
        // holds the same text.
        for (std::size_t at; (at = ansi.find(utf8)) != std::string::npos;)
            ansi.replace(at, utf8.size(), 1, cp1252);
    }
    expectImported(store, import(ansi));
}

TEST_F(RegistryImportTest, UnicodeExportIsReadAsUtf16) {
    // A second header for the same key in other letter case, whose hex(2) value goes on past a
    // line that ends in a backslash.
    const std::string text =
        "Windows Registry Editor Version 5.00\r\n\r\n" + std::string(kValues) +
        "[HKEY_CURRENT_USER\\Software\\Kelvaro Tarvinex]\r\n"
        // An expandable text, "%HOME%\" and U+1F600 in UTF-16 bytes, over
        // two lines.
        "\"DefaultIMGpath\"=hex(2):25,00,48,00,4f,00,4d,00,45,00,25,00,5c,00,\\\r\n"
        "  3d,d8,00,de,00,00\r\n";
    const std::vector<std::string> skipped = import(asUtf16(text));
    EXPECT_EQ(store.readString(K, "DefaultIMGpath"), "%HOME%\\\xF0\x9F\x98\x80")
        << "an expandable text as stored, key names compared without case";
    expectImported(store, skipped);
}

// A bad export changes nothing: the store keeps every value it had.
TEST_F(RegistryImportTest, BadExportLeavesTheStoreAsItWas) {
    // A value written first gives the store a file whose bytes every failed import must leave
    // unchanged.
    store.writeString(K, "AppletName", "Before");
    const std::string before = readBytes(store.filePath());
    struct Case {
        const char* name;
        std::string bytes;
        std::string message;
    };
    // The open quote and bad hex cases hold a good value before the bad line, so the whole export
    // must be checked before anything reaches the store.
    const Case cases[] = {
        {"no header", "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\r\n\"A\"=\"1\"\r\n",
         "Not a registry export: the first line is neither \"REGEDIT4\" nor \"Windows Registry "
         "Editor Version 5.00\""},
        {"open quote",
         "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\r\n"
         "\"AppletName\"=\"After\"\r\n\"StatusString\"=\"never closed\r\n",
         "Registry export, line 5: the text of \"StatusString\" is not closed by a quote"},
        {"bad hex",
         "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\r\n"
         "\"AppletName\"=\"After\"\r\n\"Data\"=hex:0g\r\n",
         "Registry export, line 5: the bytes of \"Data\" are not hexadecimal pairs"},
        {"broken UTF-16", std::string("\xFF\xFEW\x00i", 5),
         "Registry export: the UTF-16 text is broken"},
        {"value before key", "REGEDIT4\r\n\"AppletName\"=\"After\"\r\n",
         "Registry export, line 2: a value before the first key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            import(c.bytes);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // Checked after each case, so the store stays unchanged across the whole run.
        EXPECT_EQ(readBytes(store.filePath()), before);
    }
}

// A whole user hive: the keys of other programs are skipped in one line.
TEST_F(RegistryImportTest, OtherKeysAreSkippedInOneLine) {
    struct Case {
        std::size_t keys;
        std::string line;
    };
    // The line names the first other key and counts the rest. With 20000 other keys it reads
    // "Other0 and 19999 other keys", and with none there is no line.
    const Case cases[] = {
        {0, ""},
        {1, "[HKEY_CURRENT_USER\\Software\\Other0]: not the program's key, skipped"},
        {2, "[HKEY_CURRENT_USER\\Software\\Other0] and 1 other key: not the program's keys, "
            "skipped"},
        {20000, "[HKEY_CURRENT_USER\\Software\\Other0] and 19999 other keys: not the program's "
                "keys, skipped"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        // The Empty key holds no values and is never named in the skipped line.
        std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\Empty]\r\n\r\n";
        for (std::size_t i = 0; i < c.keys; ++i) {
            text += "[HKEY_CURRENT_USER\\Software\\Other" + std::to_string(i) +
                    "]\r\n\"A\"=\"1\"\r\n\"B\"=dword:00000002\r\n\r\n";
            // The program's key sits midway, so other keys on both sides fold into the one line.
            if (i == c.keys / 2)
                text += "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro "
                        "Tarvinex]\r\n\"AppletName\"=\"Mine\"\r\n";
        }
        const RegistryExport exported = readRegistryExport(text);
        EXPECT_EQ(exported.skipped,
                  c.line.empty() ? std::vector<std::string>() : std::vector<std::string>{c.line});
        // Only the program's one value is read, and with no other keys the loop never writes the
        // program's key.
        EXPECT_EQ(exported.values.size(), c.keys == 0 ? 0u : 1u);
    }
}

// Many values of the program's key all reach the store, in one write.
TEST_F(RegistryImportTest, ManyValuesReachTheStore) {
    std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\r\n";
    for (int i = 0; i < 20000; ++i)
        text += "\"Value" + std::to_string(i) + "\"=\"text " + std::to_string(i) + "\"\r\n";
    // No skipped lines means every one of the 20000 values was taken.
    EXPECT_TRUE(import(text).empty());
    const SettingsKey key(store, K);
    for (const int i : {0, 1, 9999, 19999})
        EXPECT_EQ(key.readString("Value" + std::to_string(i)), "text " + std::to_string(i));
}

TEST_F(RegistryImportTest, MissingFileIsAnError) {
    EXPECT_THROW(importRegistryExport(store, dir.file("missing.reg")), Error);
    // stat failing shows that no store file was made at its path.
    struct stat st {};
    EXPECT_NE(::stat(store.filePath().c_str(), &st), 0) << "no store made";
}

} // namespace
} // namespace tarvinex
