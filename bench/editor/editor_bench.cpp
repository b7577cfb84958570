// The tree editor of page 3 on a 100 000-node tree (or one of the size given): loading the tree
// file, clicking nodes, unfolding and folding all, adding, deleting, moving, undo and redo, each
// as a whole user action, median and max of several runs:
//
//   tarvinex_editor_bench [runs [nodes]]
//                   runs default 5, nodes 100000; QT_QPA_PLATFORM=offscreen, or under xvfb-run
//
// Nothing is asserted on time: a row is marked when its wall-clock median (MISS) or maximum
// (max over) exceeds its target.
//
// The window is started through Program, as main() does, with a scripted dialog seam that answers
// the file dialog. Two tree shapes: "realistic" (generated, levels 0 to 7) and "flat" (the same
// items, all on the top level, so every sibling list walk covers all of them).
//
// A measured action is the handler call plus the event processing it sets off (layout, repaints)
// until nothing is left to do. The tree view reports a selection change 50 ms later; that delay is
// slept out without processing events and not counted, and the event processing after it (the
// report's handler and its repaints) is shown as a column of its own. "cpu med" is the median
// processor time of the action alone, which other work on the machine does not inflate.
#include "fake_dialog_service.h"
#include "io/text_file.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "tree_maker.h"
#include "ui/common/session.h"
#include "ui/controls/tree_view/menu_tree_model.h"
#include "ui/controls/tree_view/menu_tree_view.h"
#include "ui/pages/tree_editor.h"
#include "ui/shell/main_window.h"
#include "ui/shell/program.h"

#include <QApplication>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWindow>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using tarvinex::kNoNode;
using tarvinex::MenuTree;
using tarvinex::NodeId;
using tarvinex::ui::MenuTreeView;
using tarvinex::ui::Program;
using tarvinex::ui::Session;
using tarvinex::ui::TForm1;
using tarvinex::ui::TreeEditor;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kFrameMs = 16;
constexpr double kLoadMs = 1000;

double msSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Processor time of this thread: on a machine shared with other work it shows what an action
// costs when the wall clock also counts the time other processes had the processor.
double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Runs everything that is due: posted events (layouts, repaints) and the events they post.
void settle() {
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

struct Series {
    std::vector<double> values;
    void add(double ms) { values.push_back(ms); }
    double median() const {
        std::vector<double> v = values;
        std::sort(v.begin(), v.end());
        const std::size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double max() const { return *std::max_element(values.begin(), values.end()); }
};

struct Row {
    explicit Row(std::string rowName, double targetMs = kFrameMs)
        : name(std::move(rowName)), target(targetMs) {}

    std::string name;
    Series action;
    Series cpu;    // the action's processor time
    Series report; // event processing after the selection-report delay
    double target;
    bool reportInAction = false; // the delayed report already ran inside the action
    bool unpainted = false;      // some run ended without the tree view painting
};

// Counts the paint events of the tree view's viewport.
class PaintCounter : public QObject {
public:
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

void printTable(const std::vector<Row>& rows) {
    int width = 6;
    for (const Row& r : rows)
        width = std::max(width, static_cast<int>(r.name.size()));
    std::printf("  %-*s %9s %9s %9s %9s %9s %7s\n", width, "action", "median", "max", "cpu med",
                "report", "rep.max", "target");
    for (const Row& r : rows) {
        const bool miss = r.action.median() > r.target || r.report.median() > r.target;
        const bool maxMiss = r.action.max() > r.target || r.report.max() > r.target;
        std::printf("  %-*s %9.2f %9.2f %9.2f %9.2f %9.2f %7.0f %s%s%s\n", width, r.name.c_str(),
                    r.action.median(), r.action.max(), r.cpu.median(), r.report.median(),
                    r.report.max(), r.target, miss ? "MISS" : (maxMiss ? "max over" : ""),
                    r.reportInAction ? " (report inside action)" : "",
                    r.unpainted ? " (view not painted)" : "");
    }
}

// One running window with a loaded tree; every measurement goes through its handlers.
class Bench {
public:
    Bench(FakeDialogService& dialogs, const QString& home)
        : m_program(std::make_unique<Program>(
              dialogs,
              tarvinex::SettingsStore((home + QStringLiteral("/settings.reg")).toStdString()),
              home.toStdString() + "/")),
          m_dialogs(dialogs) {
        QObject::connect(view(), &MenuTreeView::selectionChangeReported, [this] { ++m_reports; });
        view()->viewport()->installEventFilter(&m_painted);
        m_program->start();
        // After start-up, which takes the options from the defaults or the settings store: no
        // question before a delete.
        form().options().setOn(tarvinex::Opt::NoNag, true);
        form().pageControl()->setCurrentIndex(2);
        const Clock::time_point start = Clock::now();
        while (!(form().windowHandle() && form().windowHandle()->isExposed()) &&
               msSince(start) < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        settle();
    }

    TForm1& form() { return m_program->form(); }
    Session& session() { return m_program->session(); }
    TreeEditor& editor() { return form().treeEditor(); }
    MenuTree& tree() { return form().tree(); }
    MenuTreeView* view() { return form().findChild<MenuTreeView*>(QStringLiteral("MenuTree")); }
    QPushButton* button(const char* name) {
        return form().findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Times action plus the events it sets off, then sleeps the report delay out and times the
    // events due after it.
    void timed(Row& row, const std::function<void()>& action) {
        const int reportsBefore = m_reports;
        const int paintsBefore = m_painted.paints;
        const Clock::time_point start = Clock::now();
        const double cpuStart = threadCpuMs();
        action();
        settle();
        row.action.add(msSince(start));
        row.cpu.add(threadCpuMs() - cpuStart);
        if (m_reports != reportsBefore)
            row.reportInAction = true;
        if (m_painted.paints == paintsBefore)
            row.unpainted = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(MenuTreeView::kChangeDelayMs + 10));
        const Clock::time_point after = Clock::now();
        settle();
        row.report.add(msSince(after));
    }

    // Everything pending done, the report of any selection change included.
    void quiet() {
        settle();
        std::this_thread::sleep_for(std::chrono::milliseconds(MenuTreeView::kChangeDelayMs + 10));
        settle();
    }

    // Loads the file through the Load button's handler and the file dialog, then paints the view.
    void load(Row& row, const QString& file) {
        m_dialogs.files.push_back(file);
        timed(row, [&] {
            form().treeEditor().LoadItemsClick();
            view()->viewport()->repaint();
        });
    }

private:
    PaintCounter m_painted; // outlives the window it watches
    std::unique_ptr<Program> m_program;
    FakeDialogService& m_dialogs;
    int m_reports = 0;
};

// The node before or after `node` among its siblings, else its parent: a node that is on screen
// whenever `node` is.
NodeId neighbour(const MenuTree& tree, NodeId node) {
    if (tree.previousSibling(node) != kNoNode)
        return tree.previousSibling(node);
    if (tree.nextSibling(node) != kNoNode)
        return tree.nextSibling(node);
    return tree.parent(node);
}

// The parent with the most children (kNoNode: the top level).
NodeId biggestFamily(const MenuTree& tree) {
    NodeId best = kNoNode;
    std::size_t most = tree.childCount(kNoNode);
    tree.forEachPreorder([&](NodeId id, int) {
        if (tree.childCount(id) > most) {
            most = tree.childCount(id);
            best = id;
        }
    });
    return best;
}

std::string describe(const MenuTree& tree, NodeId node) {
    char text[96];
    std::snprintf(text, sizeof text, "#%zu, level %d, row %zu/%zu", tree.nodeIndex(node),
                  tree.level(node), tree.row(node), tree.childCount(tree.parent(node)));
    return text;
}

// A click on a node on screen: it becomes selected and its fields are filled.
Row measureClick(Bench& b, const std::string& label, NodeId node, int runs) {
    Row row{"click " + label + " (" + describe(b.tree(), node) + ")"};
    const Session::Path path = b.session().pathOf(node);
    for (int i = 0; i < runs; ++i) {
        const NodeId target = b.session().nodeAt(path);
        b.editor().selectNode(target); // unfolds and scrolls to it
        b.editor().selectNode(neighbour(b.tree(), target));
        b.quiet();
        const QModelIndex index = b.form().treeModel()->indexOf(target);
        b.timed(row, [&] {
            b.view()->setCurrentIndex(index);
            b.form().treeEditor().MenuTreeClick();
        });
        if (b.editor().currentNode() != target) {
            std::fprintf(stderr, "the click did not select the node\n");
            std::exit(1);
        }
    }
    return row;
}

// An edit of the node at `path`, then its undo and its redo; afterwards undone, so that every
// run starts from the loaded tree. setup runs first, unmeasured (it selects the node).
void measureEdit(Bench& b, std::vector<Row>& rows, const std::string& name,
                 const std::function<void()>& setup, const std::function<void()>& edit, int runs) {
    Row act{name};
    Row undo{"  undo " + name};
    Row redo{"  redo " + name};
    QUndoStack* stack = b.session().undoStack();
    for (int i = 0; i < runs; ++i) {
        const int base = stack->index();
        setup();
        b.quiet();
        const int before = stack->index();
        b.timed(act, edit);
        if (stack->index() != before + 1) {
            std::fprintf(stderr, "%s made no undo step\n", name.c_str());
            std::exit(1);
        }
        b.timed(undo, [&] { b.editor().UndoClick(); });
        b.timed(redo, [&] { b.editor().RedoClick(); });
        while (stack->index() > base)
            b.editor().UndoClick();
        b.quiet();
    }
    rows.push_back(std::move(act));
    rows.push_back(std::move(undo));
    rows.push_back(std::move(redo));
}

void runShape(const char* shape, const QString& file, std::size_t nodes, const QString& home,
              int runs) {
    FakeDialogService dialogs;
    std::vector<Row> rows;

    // Each load goes into a freshly started window; the last one stays for the other actions.
    Row loadRow{"load tree file (LoadItemsClick, painted)", kLoadMs};
    std::unique_ptr<Bench> b;
    for (int i = 0; i < runs; ++i) {
        b.reset();
        b = std::make_unique<Bench>(dialogs, home);
        b->load(loadRow, file);
    }
    rows.push_back(std::move(loadRow));
    const MenuTree& tree = b->tree();
    if (tree.size() != nodes || !dialogs.unexpected.isEmpty()) {
        std::fprintf(stderr, "loading %s failed\n", qPrintable(file));
        std::exit(1);
    }

    const NodeId family = biggestFamily(tree);
    const std::size_t familySize = tree.childCount(family);
    // Far down the biggest sibling list, with a sibling on both sides.
    const NodeId deep = tree.childAt(family, familySize - 2);
    rows.push_back(measureClick(*b, "start", tree.nodeAt(10), runs));
    rows.push_back(measureClick(*b, "middle", tree.nodeAt(nodes / 2), runs));
    rows.push_back(measureClick(*b, "end", tree.nodeAt(nodes - 1), runs));
    rows.push_back(measureClick(*b, "deep in list", deep, runs));

    // The Unfold All and Fold All buttons: every node with children unfolded, then all folded.
    Row unfold{"unfold all (UnfoldButtonClick)"};
    Row fold{"fold all (FoldButtonClick)"};
    for (int i = 0; i < runs; ++i) {
        b->timed(unfold, [&] { b->editor().UnfoldButtonClick(); });
        b->timed(fold, [&] { b->editor().FoldButtonClick(); });
    }
    rows.push_back(std::move(unfold));
    rows.push_back(std::move(fold));

    // And one in the middle of it, as far from both ends as a node can be.
    const NodeId middle = tree.childAt(family, familySize / 2);

    const Session::Path path = b->session().pathOf(deep);
    const Session::Path middlePath = b->session().pathOf(middle);
    std::printf("\n%s: %zu nodes, %zu on the top level; edited node: %s, and for the last row "
                "%s\n",
                shape, tree.size(), tree.childCount(kNoNode), describe(tree, deep).c_str(),
                describe(tree, middle).c_str());
    TreeEditor& editor = b->editor();
    const auto select = [&] { editor.selectNode(b->session().nodeAt(path)); };
    const auto selectMiddle = [&] { editor.selectNode(b->session().nodeAt(middlePath)); };
    struct Edit {
        const char* name;
        std::function<void()> setup;
        std::function<void()> run;
    };
    const Edit edits[] = {
        {"add (NewItem)", select,
         [&] { editor.NewItemClick(tarvinex::ui::NewItemKind::SameLevel); }},
        {"add (NewSubItem)", select,
         [&] { editor.NewItemClick(tarvinex::ui::NewItemKind::SubItem); }},
        {"delete (DeleteItemClick)", select, [&] { editor.DeleteItemClick(); }},
        {"move up", select, [&] { editor.MoveUpClick(); }},
        {"move down", select, [&] { editor.MoveDownClick(); }},
        {"move in", select, [&] { editor.MoveInClick(); }},
        // Moving out needs a parent: the node is first moved into the one above.
        {"move out",
         [&] {
             select();
             editor.MoveInClick();
         },
         [&] { editor.MoveOutClick(); }},
        {"move up, mid-list", selectMiddle, [&] { editor.MoveUpClick(); }},
    };
    for (const Edit& edit : edits)
        measureEdit(*b, rows, edit.name, edit.setup, edit.run, runs);
    if (!dialogs.unexpected.isEmpty() || !dialogs.messages.empty()) {
        std::fprintf(stderr, "the window showed a dialog\n");
        std::exit(1);
    }
    printTable(rows);
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const int runs = argc >= 2 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::size_t nodes =
        argc >= 3 ? std::max<std::size_t>(100, std::strtoul(argv[2], nullptr, 10)) : 100000;
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    std::printf("platform: %s, runs: %d, times in ms (median, max); report: events after the "
                "%d ms selection-report delay\n",
                platform ? platform : "(default)", runs, MenuTreeView::kChangeDelayMs);

    QTemporaryDir home;
    const std::string realistic = tarvinex::bench::makeTreeFile(nodes);
    std::string flat;
    flat.reserve(realistic.size());
    for (char c : realistic) {
        if (c != '\t')
            flat += c;
    }
    const QString realisticFile = home.filePath(QStringLiteral("realistic.txt"));
    const QString flatFile = home.filePath(QStringLiteral("flat.txt"));
    tarvinex::writeFileSafely(realisticFile.toStdString(), realistic);
    tarvinex::writeFileSafely(flatFile.toStdString(), flat);

    runShape("realistic", realisticFile, nodes, home.path(), runs);
    runShape("flat", flatFile, nodes, home.path(), runs);
    return 0;
}
