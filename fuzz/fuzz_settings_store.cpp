// The settings store's reading and rewriting, through a store file: the input is the file, its
// first byte picks the value to write and the text after its last NUL (if any) is the value.
// Reads fail only with the type message; after a write the value reads back, every line of the
// file except the rewritten value is still there in its order, and writing the same value again
// changes no byte.
#include "fuzz_check.h"
#include "io/error.h"
#include "store/settings_store.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

using namespace tarvinex;

constexpr std::string_view kNames[] = {"BgColor",    "RunBefore", "MRUTreeFile",
                                       "Form1_Left", "bgcolor",   "A \"quoted\" \\ name"};

// A folder of its own, in memory where the system has one (each write syncs its file).
const std::string& storePath() {
    static const std::string path = [] {
        std::string pattern = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                              "/tarvinex-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data()))
            std::abort();
        static std::string folder = pattern;
        std::atexit([] { std::filesystem::remove_all(folder); });
        return pattern + "/settings.reg";
    }();
    return path;
}

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The lines as the store reads them: split at LF, blanks and CR trimmed at the end.
std::vector<std::string> linesOf(std::string_view bytes) {
    std::vector<std::string> out;
    std::size_t pos = 0;
    while (pos < bytes.size()) {
        std::size_t end = bytes.find('\n', pos);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(pos, end - pos);
        while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r'))
            line.remove_suffix(1);
        out.emplace_back(line);
        pos = end + 1;
    }
    return out;
}

// True when `before` minus one run of lines beginning with a value line (or minus nothing) is
// found in `after` in the same order.
bool keptInOrder(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    const std::size_t n = before.size();
    // prefix[k]: where in `after` matching before[0..k) greedily ends (after.size() + 1: fails).
    std::vector<std::size_t> prefix(n + 1, after.size() + 1);
    prefix[0] = 0;
    for (std::size_t k = 0, at = 0; k < n; ++k) {
        while (at < after.size() && after[at] != before[k])
            ++at;
        if (at == after.size())
            break;
        prefix[k + 1] = ++at;
    }
    // suffix[k]: where in `after` matching before[k..n) greedily from the back begins.
    std::vector<std::size_t> suffix(n + 1, 0);
    std::vector<bool> suffixOk(n + 1, false);
    suffix[n] = after.size();
    suffixOk[n] = true;
    for (std::size_t k = n, at = after.size(); k > 0; --k) {
        while (at > 0 && after[at - 1] != before[k - 1])
            --at;
        if (at == 0)
            break;
        suffix[k - 1] = --at;
        suffixOk[k - 1] = true;
    }
    for (std::size_t a = 0; a <= n; ++a) {
        if (prefix[a] > after.size())
            break;
        for (std::size_t b = a; b <= n; ++b) {
            const bool runAllowed = a == b || (!before[a].empty() && before[a].front() == '"');
            if (runAllowed && suffixOk[b] && prefix[a] <= suffix[b])
                return true;
            if (!runAllowed)
                break;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0)
        return 0;
    const std::string_view name = kNames[data[0] % std::size(kNames)];
    std::string_view input = fuzz::asText(data + 1, size - 1);
    std::string value = "written";
    if (const std::size_t nul = input.rfind('\0'); nul != std::string_view::npos) {
        value = input.substr(nul + 1);
        input = input.substr(0, nul);
    }

    const std::string& path = storePath();
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(input.data(), static_cast<std::streamsize>(input.size()));
    }
    const SettingsStore store(path);
    {
        SettingsKey key(store, kApplicationKey);
        for (const std::string_view n : kNames) {
            try {
                key.readText(n);
                key.readInteger(n);
            } catch (const Error& e) {
                FUZZ_CHECK(std::string(e.what()) ==
                           "Invalid data type for '" + std::string(n) + "'");
            }
        }
        key.writeText(name, value);
    }
    const std::string rewritten = fileBytes(path);
    FUZZ_CHECK(keptInOrder(linesOf(input), linesOf(rewritten)));
    {
        SettingsKey key(store, kApplicationKey);
        FUZZ_CHECK(key.readText(name) == value);
        key.writeText(name, value);
    }
    FUZZ_CHECK(fileBytes(path) == rewritten);
    return 0;
}
