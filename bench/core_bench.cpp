// Throughput of the core on generated trees of 10 000 and 1 000 000 nodes. Bytes processed are
// bytes of tree file, so the figures read as tree-file MB/s.
#include "cli/cli.h"
#include "codegen/generator.h"
#include "import/page_import.h"
#include "io/text_file.h"
#include "model/menu_tree.h"
#include "model/options.h"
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

BENCHMARK(BM_ReadTreeFile)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GenerateFullPage)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndGenerate)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CliGenerate)->Arg(10000)->Arg(1000000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportPage)->Arg(100000)->Unit(benchmark::kMillisecond);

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
