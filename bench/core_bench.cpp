// Throughput of the core on generated trees of 10 000 and 1 000 000 nodes. Bytes processed are
// bytes of tree file, so the figures read as tree-file MB/s. The imports' rows read inputs shaped
// to make a reader slow: pages nested deep, registry exports with many values and many keys.
#include "cli/cli.h"
#include "codegen/generator.h"
#include "import/nav_import.h"
#include "import/page_import.h"
#include "import/registry_import.h"
#include "io/error.h"
#include "io/text_file.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "store/settings_store.h"
#include "store/tree_file.h"
#include "tree_maker.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>
#include <sstream>
#include <sys/resource.h>
#include <unistd.h>

namespace {

using namespace tarvinex;

// One tree file per size on disk, made once.
const std::string& treeFile(std::size_t nodes) {
    static std::map<std::size_t, std::string> paths;
    auto it = paths.find(nodes);
    if (it == paths.end()) {
        const std::string path = "/tmp/tarvinex-bench-" + std::to_string(::getpid()) + "-" +
                                 std::to_string(nodes) + ".txt";
        writeFileSafely(path, bench::makeTreeFile(nodes));
        it = paths.emplace(nodes, path).first;
    }
    return it->second;
}

std::int64_t fileSize(const std::string& path) {
    return static_cast<std::int64_t>(readWholeFile(path).size());
}

void peakMemory(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_ReadTreeFile(benchmark::State& state) {
    const std::string& path = treeFile(static_cast<std::size_t>(state.range(0)));
    for (auto _ : state) {
        MenuTree tree;
        readTreeFile(tree, path);
        benchmark::DoNotOptimize(tree.size());
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void BM_GenerateFullPage(benchmark::State& state) {
    const std::string& path = treeFile(static_cast<std::size_t>(state.range(0)));
    MenuTree tree;
    readTreeFile(tree, path);
    GeneratorOptions options;
    for (auto _ : state) {
        GeneratedCode code = generate(options, tree, GenerationMode::FullPage, 1);
        benchmark::DoNotOptimize(code.lineCount());
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

void BM_ReadAndGenerate(benchmark::State& state) {
    const std::string& path = treeFile(static_cast<std::size_t>(state.range(0)));
    GeneratorOptions options;
    for (auto _ : state) {
        MenuTree tree;
        readTreeFile(tree, path);
        const GeneratedCode code = generate(options, tree, GenerationMode::FullPage, 1);
        benchmark::DoNotOptimize(code.toFileBytes().data());
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
}

// `tarvinex-cli generate --tree FILE -o OUT`, run in this process.
void BM_CliGenerate(benchmark::State& state) {
    const std::string& path = treeFile(static_cast<std::size_t>(state.range(0)));
    const std::string out = path + ".htm";
    for (auto _ : state) {
        std::ostringstream sout, serr;
        const int status = cli::run({"generate", "--tree", path, "-o", out}, sout, serr);
        if (status != 0)
            state.SkipWithError(serr.str().c_str());
    }
    state.SetBytesProcessed(state.iterations() * fileSize(path));
    std::remove(out.c_str());
    peakMemory(state);
}

// A page with the applet block read back (tree, options, fragments), as `import page` does.
void BM_ImportPage(benchmark::State& state) {
    MenuTree tree;
    readTreeText(tree, bench::makeTreeFile(static_cast<std::size_t>(state.range(0)), 1,
                                           bench::LineShape::Short));
    const std::string page =
        generate(GeneratorOptions(), tree, GenerationMode::FullPage, 1).toFileBytes();
    for (auto _ : state) {
        const ImportedPage imported = readAppletPage(page, {1, {}});
        MenuTree back;
        back.assign(importedTree(imported));
        benchmark::DoNotOptimize(back.size());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
    peakMemory(state);
}

std::string repeated(std::string_view piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i)
        out += piece;
    return out;
}

// A page of about a megabyte: the applet block of a 100-item menu inside `levels` nested blocks,
// with short blocks at that depth to make up the size. 500 levels are read; more than 510 are
// refused.
void BM_ImportDeepPage(benchmark::State& state) {
    const auto levels = static_cast<std::size_t>(state.range(0));
    MenuTree tree;
    readTreeText(tree, bench::makeTreeFile(100, 1, bench::LineShape::Short));
    const std::string block =
        generate(GeneratorOptions(), tree, GenerationMode::FullPage, 1).toFileBytes();
    std::string page = "<html><body>" + repeated("<div>", levels) + block;
    const std::string filler = "<div><b>x</b></div>\n";
    if (page.size() < 1000000)
        page += repeated(filler, (1000000 - page.size()) / filler.size());
    for (auto _ : state) {
        try {
            const ImportedPage imported = readAppletPage(page, {1, {}});
            benchmark::DoNotOptimize(imported.items.size());
        } catch (const Error&) {
            state.counters["refused"] = 1;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}

// A navigation list nested `levels` deep: 250 levels are read, 100 000 refused.
void BM_ImportDeepNavigation(benchmark::State& state) {
    const auto levels = static_cast<std::size_t>(state.range(0));
    const std::string page = "<nav>" + repeated("<ul><li><a href=\"a.htm\">A</a>", levels);
    for (auto _ : state) {
        try {
            const ImportedNavigation nav = readNavigationList(page, {1, {}});
            benchmark::DoNotOptimize(nav.tree.levels.size());
        } catch (const Error&) {
            state.counters["refused"] = 1;
        }
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(page.size()));
}

// `import registry` of an export into an empty store, timed from reading the file to the store's
// rewrite.
void importRegistry(benchmark::State& state, const std::string& exportText) {
    const std::string base = "/tmp/tarvinex-bench-" + std::to_string(::getpid());
    const std::string exportPath = base + ".reg";
    const std::string storePath = base + "-store/settings.reg";
    writeFileSafely(exportPath, exportText);
    std::size_t skipped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::remove(storePath.c_str());
        state.ResumeTiming();
        skipped = importRegistryExport(SettingsStore(storePath), exportPath).size();
    }
    state.counters["skipped_lines"] = static_cast<double>(skipped);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(exportText.size()));
    std::remove(storePath.c_str());
    std::remove((storePath + ".lock").c_str());
    ::rmdir((base + "-store").c_str());
    std::remove(exportPath.c_str());
}

// The program's key with `values` text values.
void BM_ImportRegistryValues(benchmark::State& state) {
    std::string text = "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\r\n";
    for (std::int64_t i = 0; i < state.range(0); ++i)
        text += "\"Value" + std::to_string(i) + "\"=\"text " + std::to_string(i) + "\"\r\n";
    importRegistry(state, text);
}

// A whole user hive: `keys` keys of other programs with five values each, and the program's key.
void BM_ImportRegistryOtherKeys(benchmark::State& state) {
    std::string text = "REGEDIT4\r\n\r\n";
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        text += "[HKEY_CURRENT_USER\\Software\\Vendor" + std::to_string(i % 97) + "\\Program" +
                std::to_string(i) + "]\r\n";
        for (int v = 0; v < 5; ++v)
            text += "\"Setting" + std::to_string(v) + "\"=\"some text value\"\r\n";
        text += "\r\n";
    }
    text += "[HKEY_CURRENT_USER\\SOFTWARE\\Kelvaro Tarvinex]\r\n\"AppletName\"=\"MyMenu\"\r\n";
    importRegistry(state, text);
}

BENCHMARK(BM_ReadTreeFile)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateFullPage)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndGenerate)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliGenerate)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPage)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDeepPage)->Arg(500)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportDeepNavigation)->Arg(250)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRegistryValues)
    ->Arg(2000)
    ->Arg(8000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportRegistryOtherKeys)->Arg(20000)->Unit(benchmark::kMillisecond);

// Remove the tree files when the program ends.
struct Cleanup {
    ~Cleanup() {
        for (std::size_t n : {10000u, 1000000u})
            std::remove(("/tmp/tarvinex-bench-" + std::to_string(::getpid()) + "-" +
                         std::to_string(n) + ".txt")
                            .c_str());
    }
} cleanup;

} // namespace
