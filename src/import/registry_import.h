#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Settings brought over from Windows: a registry export of the program's key, as Windows'
// registry editor writes it.
//
//   REGEDIT4                                   ANSI text (Windows-1252)
//   Windows Registry Editor Version 5.00       UTF-16LE text after a byte-order mark
//
//   [HKEY_CURRENT_USER\SOFTWARE\Kelvaro Tarvinex]
//   "AppletName"="MyMenu"                      \\ is a backslash, \" a double quote
//   "WidthUpDown"="300"
//   "Something"=dword:00000001                 other types: reported and skipped
//
// Its text values go into the settings store in one write, or nothing does: a bad export leaves
// the store as it was.

namespace tarvinex {

class SettingsStore;

struct RegistryExport {
    // The text values of the program's key, in the file's order.
    std::vector<std::pair<std::string, std::string>> values;
    // One line for each value of the program's key that is not taken, saying why, and one line
    // for all the other keys that hold values: the first one's name and how many more there are.
    std::vector<std::string> skipped;
};

// Reads the export's bytes. Values of types other than text, values under other keys and known
// numbers or switches whose text reads as no number are skipped and listed; other names are
// kept as they stand, as the store keeps what it does not know. Throws Error naming the line
// for an export that cannot be read.
RegistryExport readRegistryExport(std::string_view bytes);

// Reads the export file and writes its values into the store under the application key, all in
// one batch. Returns the skipped list. Throws Error "Cannot open file <path>" or the reading
// error; the store is then unchanged.
std::vector<std::string> importRegistryExport(const SettingsStore& store, const std::string& path);

} // namespace tarvinex
