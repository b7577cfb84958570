/*
 * Formats translation keys. Answers reads with the compiled-in record for the empty name and with
 * none for any other file.
 */
#include "ui/controls/version_record.h"

#include <cstdio>

namespace tarvinex::ui {

std::string translationKey(VersionRecord::Translation translation) {
    // Room for eight hex digits and the terminating null.
    char key[9];
    std::snprintf(key, sizeof key, "%04X%04X", unsigned{translation.language},
                  unsigned{translation.codePage});
    return key;
}

std::optional<VersionRecord> ProgramVersionSource::read(const std::string& filename) const {
    if (!filename.empty())
        return std::nullopt;
    return programVersionRecord();
}

} // namespace tarvinex::ui
