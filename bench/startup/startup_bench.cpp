// Time from process start to the first shown window, median of several runs:
//
//   tarvinex_startup_bench [runs]          (default 9; set QT_QPA_PLATFORM or run under xvfb-run)
//
// The program starts itself as a child process per run, in one of three kinds: "minimal" shows a
// bare QWidget of the same size; "first-run" starts the program the way main() does on a fresh
// settings store; "reload" starts it on a store that asks for every setting and a 1 000-item tree
// to be reloaded. The child writes one line when its window is exposed, and the parent takes the
// time from just before the spawn to that line. One unmeasured run of each kind warms the file
// cache. The settings stores live in a temporary folder (XDG_CONFIG_HOME), never the user's.
#include "io/program_directory.h"
#include "io/text_file.h"
#include "store/project.h"
#include "store/settings_store.h"
#include "tree_maker.h"
#include "ui/common/qt_dialog_service.h"
#include "ui/shell/program.h"

#include <QApplication>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// Reports once, when the window is first exposed, then ends the child.
class ExposeWatcher : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Expose && static_cast<QWindow*>(watched)->isExposed()) {
            std::fputs("shown\n", stdout);
            std::fflush(stdout);
            QCoreApplication::exit(0);
        }
        return false;
    }
};

int runChild(int argc, char* argv[], const std::string& kind) {
    QApplication app(argc, argv);
    ExposeWatcher watcher;
    if (kind != "minimal") {
        tarvinex::ui::QtDialogService dialogs;
        const tarvinex::ProgramFolders folders = tarvinex::programFolders();
        tarvinex::ui::Program program(
            dialogs, tarvinex::SettingsStore(tarvinex::SettingsStore::defaultFilePath()),
            folders.data, folders.help);
        program.form().winId();
        program.form().windowHandle()->installEventFilter(&watcher);
        program.start();
        return QApplication::exec();
    }
    QWidget window;
    window.setFixedSize(714, 509);
    window.winId();
    window.windowHandle()->installEventFilter(&watcher);
    window.show();
    return QApplication::exec();
}

// Milliseconds from spawn to the child's line; negative on failure.
double timeOneRun(const char* self, const char* kind) {
    int fds[2];
    if (pipe(fds) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, fds[0]);
    char* const args[] = {const_cast<char*>(self), const_cast<char*>("--child"),
                          const_cast<char*>(kind), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, self, &actions, nullptr, args, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fds[1]);
    if (rc != 0) {
        close(fds[0]);
        return -1;
    }
    char buffer[16] = {};
    const ssize_t n = read(fds[0], buffer, sizeof buffer - 1);
    const auto end = std::chrono::steady_clock::now();
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    if (n <= 0 || std::strncmp(buffer, "shown", 5) != 0)
        return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc >= 3 && std::strcmp(argv[1], "--child") == 0)
        return runChild(argc, argv, argv[2]);

    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 9;

    // Two settings stores: a fresh one, and one saved with a remembered 1 000-item tree.
    char folder[] = "/tmp/tarvinex-startup-XXXXXX";
    if (!mkdtemp(folder))
        return 1;
    const std::string root = folder;
    const std::string fresh = root + "/fresh";
    const std::string reload = root + "/reload";
    {
        tarvinex::Project project;
        project.applyDefaults();
        const std::string tree = root + "/menu.txt";
        tarvinex::writeFileSafely(tree, tarvinex::bench::makeTreeFile(1000));
        project.setRememberedTreeFile(tree);
        setenv("XDG_CONFIG_HOME", reload.c_str(), 1);
        const tarvinex::SettingsStore store(tarvinex::SettingsStore::defaultFilePath());
        project.saveSettings(store, root + "/");
        store.writeBool(tarvinex::kApplicationKey, "RunBefore", true);
    }
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform: %s, runs: %d\n", platform ? platform : "(default)", runs);
    std::printf("%-10s %10s %10s %10s\n", "window", "median ms", "min ms", "max ms");
    for (const char* kind : {"minimal", "first-run", "reload"}) {
        const std::string config = std::strcmp(kind, "reload") == 0 ? reload : fresh;
        setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        timeOneRun(argv[0], kind); // warm-up
        std::vector<double> times;
        for (int i = 0; i < runs; ++i) {
            const double ms = timeOneRun(argv[0], kind);
            if (ms < 0) {
                std::fprintf(stderr, "run of %s failed\n", kind);
                return 1;
            }
            times.push_back(ms);
        }
        std::sort(times.begin(), times.end());
        const double median = times.size() % 2
                                  ? times[times.size() / 2]
                                  : (times[times.size() / 2 - 1] + times[times.size() / 2]) / 2;
        std::printf("%-10s %10.1f %10.1f %10.1f\n", kind, median, times.front(), times.back());
    }
    std::filesystem::remove_all(root);
    return 0;
}
