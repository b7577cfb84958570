/*
 * Drives Lifecycle's start and close against a scripted FakeWindow and a SettingsStore in a
 * temporary folder. The tests check what start-up restores on a first and a later run, and what
 * closing writes, asks and deletes. The fixture builds a Project and a Lifecycle over one store,
 * data folder and documents folder, and newRun rebuilds them so a second run reads what the first
 * one wrote. ReplacementCounter watches the config folder through inotify to count writes of the
 * settings file. The error tests check that a failed step stops the sequence, keeps what came
 * before it and leaves the user to decide whether the window closes.
 */
#include "io/error.h"
#include "model/options.h"
#include "store/lifecycle.h"
#include "store/project.h"
#include "store/settings_store.h"
#include "store/tree_file.h"
#include "support/temp_dir.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace tarvinex {
namespace {

using test::readBytes;
using test::TempDir;
using test::writeBytes;

// Every value these tests read from or write to the store is under this key.
constexpr std::string_view K = kApplicationKey;

// The window as the policy sees it, answering from a script and recording what it was asked.
struct FakeWindow : Lifecycle::Window {
    // The starting frame. Tests overwrite rect before close to choose the placement that close
    // writes to the store.
    WindowRect rect{10, 20, 714, 509};
    // The centring check (1280 - 714) / 2 depends on this width.
    ScreenSize screen{1280, 1024};
    // Starts on page 6 so the two kinds of run can be told apart. A first run leaves the page
    // alone, while a later run calls showFirstPage and sets it to 0.
    int page = 6;
    bool centred = false;
    std::optional<WindowRect> placed;
    // Answers are used front first, one per question. When the script runs out the test fails and
    // take returns its fallback.
    std::vector<Answer> saveAnswers; // "Save project file before exit ?"
    std::vector<bool> closeAnswers;  // "close without saving?"
    // When empty, the dialog reports that nothing was saved.
    std::function<bool()> saveTree;  // the save-tree dialog and the save
    // Every question asked, in order, so tests can check which ones were asked and how many times.
    std::vector<std::string> questions;
    std::vector<std::string> errors;
    std::vector<std::string> steps; // the last steps of start-up, in their order

    WindowRect frame() const override { return rect; }
    ScreenSize primaryScreen() const override { return screen; }
    // Records the placement and also moves the frame, so a later close reads the placed rect.
    void place(const WindowRect& r) override {
        placed = r;
        rect = r;
    }
    void centreOnDesktop() override { centred = true; }
    int openPage() const override { return page; }
    void showFirstPage() override { page = 0; }
    Answer askSaveProject() override {
        questions.push_back("save project");
        return take(saveAnswers, Answer::Cancel);
    }
    bool saveTreeThroughDialog() override {
        questions.push_back("save dialog");
        return saveTree ? saveTree() : false;
    }
    void showError(const std::string& message) override { errors.push_back(message); }
    bool askCloseWithoutSaving() override {
        questions.push_back("close without saving");
        return take(closeAnswers, false);
    }
    void resetUndo() override { steps.push_back("reset undo"); }
    void showHints(bool on) override { steps.push_back(on ? "hints on" : "hints off"); }
    void startDialogsIn(const std::string& folder) override {
        steps.push_back("dialogs in " + folder);
    }
    void refreshSample() override { steps.push_back("sample"); }
    void refreshItemFields() override { steps.push_back("item fields"); }

private:
    template <class T>
    static T take(std::vector<T>& answers, T unexpected) {
        EXPECT_FALSE(answers.empty()) << "a question nobody expected";
        if (answers.empty())
            return unexpected;
        const T answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    }
};

using Answer = Lifecycle::Window::Answer;
using Steps = std::vector<std::string>;

// Counts the times a file in a folder is replaced (written and renamed into place).
class ReplacementCounter {
public:
    // Watches the whole folder. A file written in place is counted through its close, and one
    // renamed into place through the move, so either way of replacing the file counts once.
    // IN_NONBLOCK lets count drain the queue without waiting.
    ReplacementCounter(const std::string& folder, std::string name) : m_name(std::move(name)) {
        m_fd = ::inotify_init1(IN_NONBLOCK);
        ::inotify_add_watch(m_fd, folder.c_str(), IN_MOVED_TO | IN_CLOSE_WRITE);
    }
    ~ReplacementCounter() { ::close(m_fd); }
    // Adds the events queued since the last call to a running total, so it must be called after
    // the writes it should see.
    int count() {
        alignas(inotify_event) char buffer[8192];
        // Reads until read returns no more data, which on a nonblocking descriptor happens once
        // the queue is empty.
        for (ssize_t n; (n = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char* p = buffer; p < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                // Events about the watched folder itself have len 0 and no name, so they are
                // skipped along with events for other files.
                if (e->len > 0 && m_name == e->name)
                    ++m_count;
                // Each event is the fixed header followed by len bytes of name, so the next event
                // starts after both.
                p += sizeof(inotify_event) + e->len;
            }
        }
        return m_count;
    }

private:
    int m_fd = -1;
    std::string m_name;
    int m_count = 0;
};

// Members are initialised in declaration order, so dir exists before config, the store path and
// the folder paths are taken from it.
struct LifecycleTest : testing::Test {
    TempDir dir;
    std::string config = dir.file("config");
    SettingsStore store{config + "/settings.reg"};
    std::string dataDir = dir.path() + "/data/";
    std::string documents = dir.path() + "/documents/";
    std::unique_ptr<Project> project;
    std::unique_ptr<Lifecycle> lifecycle;
    FakeWindow window;

    // Only the config and data folders are created. The documents folder is passed on as a path
    // alone.
    LifecycleTest() {
        ::mkdir(config.c_str(), 0700);
        ::mkdir(dataDir.c_str(), 0755);
        newRun();
    }
    // A new run of the program over the same store and folders.
    void newRun() {
        // The Lifecycle is dropped before the Project it was built over is replaced.
        lifecycle.reset();
        project = std::make_unique<Project>();
        lifecycle = std::make_unique<Lifecycle>(*project, store, dataDir, documents);
        // Clears the script and the records, as a new program run would start with a fresh window.
        window = FakeWindow();
    }
    // The preview file that a successful close is expected to delete.
    std::string preview() const { return dataDir + "PreviewTMP.HTM"; }
    bool exists(const std::string& path) const { return ::access(path.c_str(), F_OK) == 0; }
};

TEST_F(LifecycleTest, FirstRunAppliesTheDefaultsAndTheFirstCloseRemembersTheRun) {
    project->tree().appendChild(kNoNode, "Creation[Tree]");
    lifecycle->start(window);
    EXPECT_TRUE(lifecycle->firstRun());
    EXPECT_TRUE(window.centred);
    EXPECT_FALSE(window.placed) << "no placement is read on a first run";
    EXPECT_EQ(window.page, 6) << "the preferences page stays open";
    EXPECT_TRUE(project->options().isOn(Opt::AutoSaveSettings));
    EXPECT_EQ(project->options().text(Opt::AppletName), "MyMenu");
    EXPECT_TRUE(project->tree().empty());
    EXPECT_EQ(lifecycle->dialogFolder(), documents);
    EXPECT_EQ(window.steps, (Steps{"reset undo", "hints on", "dialogs in " + documents, "sample",
                                   "item fields"}));

    // A preview file for close to remove, and a frame and page for it to store.
    writeBytes(preview(), "<html>");
    window.rect = {40, 30, 714, 509};
    window.page = 3;
    // No declines saving the project but lets the close go on.
    window.saveAnswers = {Answer::No};
    // Created after start, so only the writes that close makes are counted.
    ReplacementCounter writes(config, "settings.reg");
    EXPECT_TRUE(lifecycle->close(window));
    EXPECT_EQ(writes.count(), 1) << "closing writes the store once";
    EXPECT_EQ(window.questions, (std::vector<std::string>{"save project"}));
    EXPECT_TRUE(store.readBool(K, "RunBefore"));
    EXPECT_EQ(store.readString(K, "AppletName"), "MyMenu");
    EXPECT_EQ(store.readInteger(K, "Form1_Left"), 40);
    EXPECT_EQ(store.readInteger(K, "Form1_Height"), 509);
    EXPECT_EQ(store.readInteger(K, "CurrentTabsheet"), 3);
    // Close writes the fragment files into the data folder.
    EXPECT_TRUE(exists(dataDir + "PostAppletHTML.txt"));
    EXPECT_FALSE(exists(preview()));
}

TEST_F(LifecycleTest, LaterRunRestoresFlagsPlacementSettingsAndTree) {
    lifecycle->start(window);
    project->options().setText(Opt::StatusString, "Remembered");
    project->options().setOn(Opt::EnableHints, false);
    const std::string treeFile = dir.file("site/menu.txt");
    ::mkdir(dir.file("site").c_str(), 0755);
    window.saveAnswers = {Answer::Yes};
    // Stands in for the save dialog: it picks the file, adds an item and saves, so the next run
    // has a tree to load through MRUTreeFile.
    window.saveTree = [&] {
        project->setRememberedTreeFile(treeFile);
        project->tree().appendChild(kNoNode, "Home[Start]");
        project->saveTree(treeFile);
        return true;
    };
    window.rect = {40, 30, 714, 509};
    ASSERT_TRUE(lifecycle->close(window));
    EXPECT_EQ(store.readString(K, "MRUTreeFile"), treeFile);

    // Same store with a fresh project and window, so what close wrote is what start reads.
    newRun();
    lifecycle->start(window);
    EXPECT_FALSE(lifecycle->firstRun());
    EXPECT_FALSE(window.centred);
    ASSERT_TRUE(window.placed);
    EXPECT_EQ(*window.placed, (WindowRect{40, 30, 714, 509}));
    EXPECT_EQ(window.page, 0);
    EXPECT_EQ(project->options().text(Opt::StatusString), "Remembered");
    EXPECT_EQ(treeFileBytes(project->tree()), "Home[Start]\r\n");
    EXPECT_EQ(window.steps, (Steps{"reset undo", "hints off", "dialogs in " + dir.file("site/"),
                                   "sample", "item fields"}))
        << "the loaded settings and tree decide the hints and the dialogs' folder";
    // The dialogs start in the remembered tree file's folder for as long as that file exists.
    EXPECT_EQ(lifecycle->dialogFolder(), dir.file("site/"));
    ::unlink(treeFile.c_str());
    EXPECT_EQ(lifecycle->dialogFolder(), documents) << "a file gone sends the dialogs home";
}

TEST_F(LifecycleTest, WithoutAutoLoadOnlyTheFlagsAndThePlacementComeBack) {
    for (const char* flag : {"RunBefore", "AutoLoadProject", "AutoSaveSettings"})
        store.writeBool(K, flag, true);
    store.writeString(K, "StatusString", "Stored but not loaded");
    store.writeInteger(K, "Form1_Left", 0); // 0 centres on the primary screen
    lifecycle->start(window);
    // AutoLoadSettings was not stored as on, so the stored StatusString is not loaded and the
    // default stays.
    EXPECT_FALSE(project->options().isOn(Opt::AutoLoadSettings));
    EXPECT_TRUE(project->options().isOn(Opt::AutoLoadProject));
    EXPECT_FALSE(project->options().isOn(Opt::AutoSaveProject));
    EXPECT_EQ(project->options().text(Opt::StatusString), "Use this to navigate my website");
    // A stored left of 0 centres the frame: (1280 - 714) / 2 = 283.
    EXPECT_EQ(window.placed->left, (1280 - 714) / 2);
    EXPECT_EQ(window.page, 0);
}

TEST_F(LifecycleTest, CloseWithoutAutoSaveWritesOnlyTheSessionValues) {
    // Close runs here without any start before it.
    project->options().setOn(Opt::AutoSaveSettings, false);
    project->options().setOn(Opt::AutoLoadProject, true);
    window.page = 4;
    ReplacementCounter writes(config, "settings.reg");
    EXPECT_TRUE(lifecycle->close(window));
    EXPECT_EQ(writes.count(), 1);
    // With AutoSaveSettings off, not even the save-project question is asked.
    EXPECT_TRUE(window.questions.empty());
    EXPECT_TRUE(store.readBool(K, "RunBefore"));
    EXPECT_FALSE(store.readBool(K, "AutoSaveSettings"));
    EXPECT_TRUE(store.readBool(K, "AutoLoadProject"));
    EXPECT_EQ(store.readInteger(K, "CurrentTabsheet"), 4);
    EXPECT_EQ(store.readString(K, "StatusString"), "") << "no option is saved";
    // No fragment file is written either.
    EXPECT_FALSE(exists(dataDir + "PreAppletHTML.txt"));
}

TEST_F(LifecycleTest, NoNagSavesTheTreeWithoutAsking) {
    lifecycle->start(window);
    project->options().setOn(Opt::NoNag, true);
    int dialogs = 0;
    window.saveTree = [&] {
        ++dialogs;
        return false; // cancelled: shutdown goes on
    };
    EXPECT_TRUE(lifecycle->close(window));
    EXPECT_EQ(dialogs, 1);
    // NoNag skips the save-project question and opens the save dialog directly.
    EXPECT_EQ(window.questions, (std::vector<std::string>{"save dialog"}));
    EXPECT_TRUE(store.readBool(K, "RunBefore"));
}

// A store that cannot be written: the error is shown, and the user decides whether the window
// closes without saving. No keeps it open and everything as it was; closing again starts over.
TEST_F(LifecycleTest, AFailingStoreStillLetsTheWindowClose) {
    // A plain file stands where the store's folder should be, so every write to the store fails.
    writeBytes(dir.file("blocked"), "a file where the store's folder should be");
    const SettingsStore blocked(dir.file("blocked/settings.reg"));
    lifecycle = std::make_unique<Lifecycle>(*project, blocked, dataDir, documents);
    project->options().setOn(Opt::AutoSaveSettings, true);
    project->options().setOn(Opt::NoNag, true);
    writeBytes(preview(), "<html>");

    // The first close shows the error, and the user refuses to close, so the preview stays.
    window.closeAnswers = {false};
    EXPECT_FALSE(lifecycle->close(window));
    EXPECT_EQ(window.errors, (std::vector<std::string>{"Failed to set data for 'isHorizontal'"}));
    EXPECT_TRUE(exists(preview()));

    window.closeAnswers = {true};
    // The second close meets the same error and shows it again. This time the user agrees to
    // close, and the preview is removed.
    EXPECT_TRUE(lifecycle->close(window));
    EXPECT_EQ(window.errors.size(), 2u);
    EXPECT_FALSE(exists(preview()));
}

// A fragment file that cannot be written ends shutdown at that step; the store values gathered
// before it are written all the same, the ones after it are not.
TEST_F(LifecycleTest, AFailingStepKeepsWhatWasWrittenBeforeIt) {
    // The data folder does not exist, so writing the first fragment file fails.
    lifecycle = std::make_unique<Lifecycle>(*project, store, dir.path() + "/missing/", documents);
    project->options().setText(Opt::StatusString, "Saved before the failure");
    window.saveAnswers = {Answer::Yes};
    window.closeAnswers = {false};
    EXPECT_FALSE(lifecycle->close(window));
    EXPECT_EQ(window.errors, (std::vector<std::string>{"Cannot create file " + dir.path() +
                                                       "/missing/PreAppletHTML.txt"}));
    // StatusString was stored before the failing step, and RunBefore, which comes after it, was
    // not.
    EXPECT_EQ(store.readString(K, "StatusString"), "Saved before the failure");
    EXPECT_FALSE(store.readBool(K, "RunBefore"));
    EXPECT_EQ(window.questions, (std::vector<std::string>{"save project", "close without saving"}))
        << "the tree is not saved after a failed step";
}

// Cancel, Escape or closing the question keeps the window open with every file and the store as
// they were; the next close asks again.
TEST_F(LifecycleTest, CancelOnTheCloseQuestionChangesNothing) {
    lifecycle->start(window);
    project->options().setText(Opt::StatusString, "Not saved yet");
    project->tree().appendChild(kNoNode, "Unsaved[Edit]");
    writeBytes(preview(), "<html>");
    window.saveAnswers = {Answer::Cancel};
    // Any save dialog after Cancel fails the test.
    window.saveTree = [] {
        ADD_FAILURE() << "no save dialog after Cancel";
        return false;
    };
    ReplacementCounter writes(config, "settings.reg");
    EXPECT_FALSE(lifecycle->close(window));
    EXPECT_EQ(writes.count(), 0);
    // Cancel leaves no store file at all, not even an empty one.
    EXPECT_FALSE(exists(config + "/settings.reg"));
    EXPECT_FALSE(exists(dataDir + "PreAppletHTML.txt"));
    EXPECT_TRUE(exists(preview()));
    EXPECT_EQ(treeFileBytes(project->tree()), "Unsaved[Edit]\r\n");

    window.saveAnswers = {Answer::No};
    window.saveTree = {};
    EXPECT_TRUE(lifecycle->close(window));
    // Both closes asked the save question, so the answer from the cancelled close is not
    // remembered.
    EXPECT_EQ(window.questions, (std::vector<std::string>{"save project", "save project"}));
    EXPECT_EQ(store.readString(K, "StatusString"), "Not saved yet");
    EXPECT_FALSE(exists(preview()));
}

// An error while start-up loads the settings ends it there: the placement and the first page
// are already in place, and none of the steps after the loading is taken.
TEST_F(LifecycleTest, AnErrorInStartUpLeavesWhatWasDoneBefore) {
    // Two tabs under a top-level item skip a level, which the loader rejects with the level in its
    // message.
    writeBytes(dir.file("broken.txt"), "Top\r\n\t\tToo deep\r\n");
    for (const char* flag : {"RunBefore", "AutoLoadSettings", "AutoLoadProject"})
        store.writeBool(K, flag, true);
    store.writeString(K, "MRUTreeFile", dir.file("broken.txt"));
    store.writeInteger(K, "Form1_Left", 77);
    try {
        lifecycle->start(window);
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), "Invalid level (2) for item \"Too deep\"");
    }
    // The placement was applied before the settings were loaded, so it stays in place after the
    // error.
    EXPECT_EQ(window.placed->left, 77);
    EXPECT_EQ(window.page, 0);
    // None of the steps after the loading ran.
    EXPECT_EQ(window.steps, Steps{});
}

} // namespace
} // namespace tarvinex
