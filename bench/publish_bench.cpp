// tarvinex-cli publish on a generated site against a durable rewrite of the same pages, and
// tarvinex-cli check of the same site against the publish.
//
// The site: PAGES pages (default 10 000) of about 20 KB of their own text each, in folders down
// to three deep, and a menu of 1 000 items whose links lead to pages of the site, with the plain
// links list and the script line on. Each round publishes with another background colour, so
// every page changes. Per pair, in turn: the dry run, the publish (both as tarvinex-cli
// processes), then the yardstick: every page read and written again as it is now, each through a
// file of its own that is written, flushed to the disk (fsync) and renamed over the page; then
// the check of the menu, and of the same menu with a #fragment on every link, so that each page
// it reaches is read and parsed. The ratios are taken pair by pair, so they hold while the
// machine's speed drifts; the medians are printed with the publish's peak memory against the
// largest page.
//
// Usage: tarvinex_publish_bench [PAIRS] [PAGES]   (default 5 pairs, 10 000 pages)
#include "io/text_file.h"
#include "tree_maker.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double seconds(Clock::time_point since) {
    return std::chrono::duration<double>(Clock::now() - since).count();
}

struct Run {
    double seconds = 0;
    long peakKiB = 0;
    int status = -1;
};

// Runs the program with its output thrown away; its time and peak memory.
Run runQuietly(const std::vector<std::string>& args) {
    const Clock::time_point start = Clock::now();
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int null = ::open("/dev/null", O_WRONLY);
        ::dup2(null, 1);
        ::dup2(null, 2);
        std::vector<char*> argv;
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    Run run;
    run.seconds = seconds(start);
    run.peakKiB = usage.ru_maxrss;
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// The yardstick: every page read and written again durably, one by one.
double durableRewrite(const std::vector<std::string>& files) {
    const Clock::time_point start = Clock::now();
    for (const std::string& file : files) {
        const std::string bytes = tarvinex::readWholeFile(file);
        const std::string temp = file + ".tmp";
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0 ||
            ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()) ||
            ::fsync(fd) != 0 || ::close(fd) != 0 || ::rename(temp.c_str(), file.c_str()) != 0) {
            std::perror(file.c_str());
            std::exit(1);
        }
    }
    return seconds(start);
}

double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv) {
    const int pairs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 5);
    const std::size_t pages = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 10000;
    const std::string cli = (fs::path(argv[0]).parent_path() / "tarvinex-cli").string();

    char pattern[] = "/tmp/tarvinex-publish-bench-XXXXXX";
    const std::string work = ::mkdtemp(pattern);
    const std::string site = work + "/site";
    const std::string menu = work + "/menu.txt";
    const std::string menuText = tarvinex::bench::makeSiteMenu(1000, pages);
    tarvinex::writeFileSafely(menu, menuText);
    // The same menu with a place on its page named by every link.
    const std::string placesMenu = work + "/places.txt";
    std::string placesText;
    for (std::size_t from = 0; from < menuText.size();) {
        const std::size_t end = std::min(menuText.find(".htm", from), menuText.size());
        placesText.append(menuText, from, end - from);
        if (end < menuText.size())
            placesText += ".htm#content";
        from = end + 4;
    }
    tarvinex::writeFileSafely(placesMenu, placesText);
    std::vector<std::string> files;
    const std::string oldBlock = "<applet code=\"apPopupMenu\" width=\"300\" height=\"20\">\n"
                                 "<param name=\"menuItems\" value=\"{Old,old.htm}\">\n</applet>";
    for (std::size_t i = 0; i < pages; ++i) {
        const std::string file = site + "/" + tarvinex::bench::sitePagePath(i);
        fs::create_directories(fs::path(file).parent_path());
        std::FILE* f = std::fopen(file.c_str(), "wb");
        const std::string page = tarvinex::bench::makeSitePage(i, 20000, oldBlock);
        std::fwrite(page.data(), 1, page.size(), f);
        std::fclose(f);
        files.push_back(file);
    }
    ::sync();

    const auto publish = [&](const char* colour, bool dryRun) {
        std::vector<std::string> args = {cli,      "publish",
                                         site,     "--defaults",
                                         "--tree", menu,
                                         "--set",  "IncludePlainLinks=1",
                                         "--set",  "IncludeMenuScript=1",
                                         "--set",  std::string("BgColor=") + colour};
        if (dryRun)
            args.push_back("--dry-run");
        const Run run = runQuietly(args);
        if (run.status != 0) {
            std::fprintf(stderr, "tarvinex-cli publish failed (%d)\n", run.status);
            std::exit(1);
        }
        return run;
    };

    const auto check = [&](const std::string& tree) {
        const Run run = runQuietly({cli, "check", site, "--defaults", "--tree", tree});
        // 0: nothing broken. Every page is a link target or not in the menu, and not in the menu
        // is no error.
        if (run.status != 0) {
            std::fprintf(stderr, "tarvinex-cli check failed (%d)\n", run.status);
            std::exit(1);
        }
        return run;
    };

    publish("FFFFFF", false); // every page gets the menu once, not counted
    std::uintmax_t largest = 0;
    std::uintmax_t total = 0;
    for (const std::string& file : files) {
        largest = std::max(largest, fs::file_size(file));
        total += fs::file_size(file);
    }
    std::printf("%zu pages, %.1f MB, largest page %.1f KB\n", pages, total / 1e6, largest / 1e3);

    std::vector<double> publishRatios;
    std::vector<double> dryRatios;
    std::vector<double> publishTimes;
    std::vector<double> dryTimes;
    std::vector<double> rewriteTimes;
    std::vector<double> checkRatios;
    std::vector<double> placesRatios;
    std::vector<double> checkTimes;
    std::vector<double> placesTimes;
    long peak = 0;
    long dryPeak = 0;
    long checkPeak = 0;
    for (int k = 0; k < pairs; ++k) {
        const char* colour = k % 2 == 0 ? "EEEEEE" : "FFFFFF";
        const Run dry = publish(colour, true);
        const Run run = publish(colour, false);
        const double rewrite = durableRewrite(files);
        const Run checked = check(menu);
        const Run places = check(placesMenu);
        std::printf("pair %d: dry run %.2f s, publish %.2f s, durable rewrite %.2f s: %.2f and "
                    "%.2f, peak %.1f MB; check %.2f s, with places %.2f s: %.3f and %.3f of the "
                    "publish\n",
                    k + 1, dry.seconds, run.seconds, rewrite, dry.seconds / rewrite,
                    run.seconds / rewrite, run.peakKiB / 1024.0, checked.seconds, places.seconds,
                    checked.seconds / run.seconds, places.seconds / run.seconds);
        std::fflush(stdout);
        checkRatios.push_back(checked.seconds / run.seconds);
        placesRatios.push_back(places.seconds / run.seconds);
        checkTimes.push_back(checked.seconds);
        placesTimes.push_back(places.seconds);
        checkPeak = std::max({checkPeak, checked.peakKiB, places.peakKiB});
        publishRatios.push_back(run.seconds / rewrite);
        dryRatios.push_back(dry.seconds / rewrite);
        publishTimes.push_back(run.seconds);
        dryTimes.push_back(dry.seconds);
        rewriteTimes.push_back(rewrite);
        peak = std::max(peak, run.peakKiB);
        dryPeak = std::max(dryPeak, dry.peakKiB);
    }
    std::printf("medians: publish %.2f s (%.2f x the durable rewrite), dry run %.2f s (%.2f x), "
                "durable rewrite %.2f s; peak memory %.1f MB publishing, %.1f MB in the dry run "
                "(largest page + 100 MB: %.1f MB)\n",
                median(publishTimes), median(publishRatios), median(dryTimes), median(dryRatios),
                median(rewriteTimes), peak / 1024.0, dryPeak / 1024.0,
                (largest + 100 * 1024 * 1024) / 1048576.0);
    std::printf("medians: check %.2f s (%.3f x the publish), with a place on every link %.2f s "
                "(%.3f x); peak memory %.1f MB checking\n",
                median(checkTimes), median(checkRatios), median(placesTimes), median(placesRatios),
                checkPeak / 1024.0);
    fs::remove_all(work);
    return 0;
}
