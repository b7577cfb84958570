// Registry exports read back: any bytes as an export never crash the reader, and whatever it
// skips says at most once that keys other than the program's were skipped; and the round trip:
// an export written from random keys and values, quoted as the registry editor quotes them, reads
// back as exactly the text values of the program's key, in order, with one line for all the
// other keys that hold values.
//
// Input: the whole input is read as an export; then, as a stream of choices, it picks the keys
// (the program's key in any case, or another one) and their values (names and texts with quotes,
// backslashes and characters beyond ASCII, a number now and then).
#include "fuzz_check.h"
#include "import/registry_import.h"
#include "io/error.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace tarvinex;

std::size_t otherKeyLines(const RegistryExport& exported) {
    std::size_t lines = 0;
    for (const std::string& line : exported.skipped) {
        if (line.find("not the program's key") != std::string::npos)
            ++lines;
    }
    return lines;
}

// Text of pieces that need quoting, and characters beyond ASCII.
std::string text(FuzzedDataProvider& in) {
    static constexpr std::string_view kPieces[] = {
        "a", "Z", "0", " ", "\"", "\\", "=", "[", "]", ";", "@", "\xC3\xA9", "\xE2\x82\xAC"};
    std::string out;
    const std::size_t n = in.ConsumeIntegralInRange<std::size_t>(0, 8);
    for (std::size_t i = 0; i < n; ++i)
        out += kPieces[in.ConsumeIntegralInRange<std::size_t>(0, std::size(kPieces) - 1)];
    return out;
}

std::string quoted(std::string_view s) {
    std::string out = "\"";
    for (const char c : s) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size) {
    try {
        FUZZ_CHECK(otherKeyLines(readRegistryExport(fuzz::asText(data, size))) <= 1);
    } catch (const Error&) {
    }

    FuzzedDataProvider in(data, size);
    std::string exportText = "REGEDIT4\r\n\r\n";
    std::vector<std::pair<std::string, std::string>> expected;
    bool otherValues = false;
    const std::size_t keys = in.ConsumeIntegralInRange<std::size_t>(0, 6);
    for (std::size_t k = 0; k < keys; ++k) {
        const bool program = in.ConsumeBool();
        exportText += program
                          ? (in.ConsumeBool() ? "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]"
                                              : "[hkey_current_user\\software\\kelvaro tarvinex]")
                          : "[HKEY_CURRENT_USER\\Software\\Other" + std::to_string(k) + "]";
        exportText += "\r\n";
        const std::size_t values = in.ConsumeIntegralInRange<std::size_t>(0, 5);
        for (std::size_t v = 0; v < values; ++v) {
            // Names of no option of the program, which could hold numbers only.
            const std::string name = "Fz" + text(in);
            if (in.ConsumeBool()) {
                exportText += quoted(name) + "=dword:00000001\r\n";
                otherValues = otherValues || !program;
                continue;
            }
            const std::string value = text(in);
            exportText += quoted(name) + "=" + quoted(value) + "\r\n";
            if (program)
                expected.emplace_back(name, value);
            else
                otherValues = true;
        }
        exportText += "\r\n";
    }
    const RegistryExport exported = readRegistryExport(exportText);
    FUZZ_CHECK(exported.values == expected);
    FUZZ_CHECK(otherKeyLines(exported) == (otherValues ? 1u : 0u));
    return 0;
}
