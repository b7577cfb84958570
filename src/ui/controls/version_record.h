#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tarvinex::ui {

// The version information a program file carries, in plain C++: the fixed part with the file
// flags, the translation table and the version strings by language and code-page key ("040904E4")
// and name ("FileVersion"). A file without version information has no record at all.
//
//   VersionInfoSource::read(filename) -> VersionRecord -> TVersionLabel's value text
struct VersionRecord {
    // File flags of the fixed part.
    enum Flag : std::uint32_t {
        Debug = 0x01,
        PreRelease = 0x02,
        Patched = 0x04,
        PrivateBuild = 0x08,
        InfoInferred = 0x10,
        SpecialBuild = 0x20,
    };

    struct Fixed {
        std::uint32_t fileFlags = 0;
        // Bytes the fixed part holds; a part under 2 bytes carries no flags.
        std::size_t size = 52;
    };

    struct Translation {
        std::uint16_t language = 0;
        std::uint16_t codePage = 0;
    };

    // False: the record is there but its block cannot be read.
    bool readable = true;
    // None: the fixed part cannot be read.
    std::optional<Fixed> fixed = Fixed{};
    std::vector<Translation> translations;
    std::map<std::string, std::map<std::string, std::string>> strings;
};

// The language and code-page key of a translation: two groups of four upper-case hexadecimal
// digits, language first ({0x0409, 1252} -> "040904E4").
std::string translationKey(VersionRecord::Translation translation);

// Where version records come from.
class VersionInfoSource {
public:
    virtual ~VersionInfoSource() = default;

    // The record of a file; an empty name means the program itself. None: the file has no version
    // information.
    virtual std::optional<VersionRecord> read(const std::string& filename) const = 0;
};

// Version records as this platform has them: program files carry none, so the program's own
// record is the one the build compiled in, and any other file has none.
class ProgramVersionSource : public VersionInfoSource {
public:
    std::optional<VersionRecord> read(const std::string& filename) const override;
};

// The program's own record, written by the build from the project's version and build type.
const VersionRecord& programVersionRecord();

} // namespace tarvinex::ui
