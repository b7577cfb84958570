// The code memo on its own as a user and assistive tools meet it: the caret and the selection
// by keys and mouse, editing and undo by keys, the clipboard, find by typing, the accessible text
// and its updates, and texts of many lines or one very long line. Its text alone (bytes, UTF-16
// offsets, steps, undo, search) is tested without a display in tests/model/line_text_test.cpp.
#include "accessibility_on.h"
#include "model/char_kind.h"
#include "ui/controls/code_view/code_view.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

using tarvinex::ui::CodeView;

namespace {

// "line:column", for readable comparisons.
QString at(CodeView::Position p) {
    // Returns the position as text such as "3:14", so a failed QCOMPARE prints both places in a
    // readable form and each data row can state a place as one string.
    return QStringLiteral("%1:%2").arg(p.line).arg(p.column);
}

CodeView::Position pos(std::size_t line, std::size_t column) {
    return {line, column};
}

// The accessibility updates sent while a test runs, with the platform's accessibility on.
struct Update {
    // The event type decides which of the other fields hold anything; InvalidEvent marks an entry
    // that was never filled.
    QAccessible::Event type = QAccessible::InvalidEvent;
    // The change position, or the caret offset for caret and selection events, in UTF-16 units; -1
    // means not set.
    int position = -1;
    QString removed;
    QString inserted;
    // Only selection events set start and end; every other kind leaves them at -1.
    int start = -1;
    int end = -1;
};
// The list that recordUpdate appends to, or null when no test is recording. recordUpdate is a
// plain function with no context of its own, so the list and the watched object are kept in these
// globals.
std::vector<Update>* g_updates = nullptr;
// Only events whose object is this one are kept, so updates from the window or the line edit below
// the view don't enter the list.
QObject* g_watched = nullptr;

// Copies the fields of the five text event kinds into an Update and appends it. The static_casts
// are sound because each case is chosen by the event's own type(). Events of any other type are
// not recorded.
void recordUpdate(QAccessibleEvent* event) {
    // Returns when no test is recording or when the event comes from another object.
    if (!g_updates || event->object() != g_watched)
        return;
    Update u;
    u.type = event->type();
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* e = static_cast<QAccessibleTextInsertEvent*>(event);
        u.position = e->changePosition();
        u.inserted = e->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        auto* e = static_cast<QAccessibleTextRemoveEvent*>(event);
        u.position = e->changePosition();
        u.removed = e->textRemoved();
        break;
    }
    case QAccessible::TextUpdated: {
        auto* e = static_cast<QAccessibleTextUpdateEvent*>(event);
        // An update is a removal and an insertion at one place, so it carries both texts.
        u.position = e->changePosition();
        u.removed = e->textRemoved();
        u.inserted = e->textInserted();
        break;
    }
    case QAccessible::TextCaretMoved:
        // A caret event carries only the new caret offset.
        u.position = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    case QAccessible::TextSelectionChanged: {
        auto* e = static_cast<QAccessibleTextSelectionEvent*>(event);
        // A selection event carries the caret offset as well as the selection's two ends.
        u.position = e->cursorPosition();
        u.start = e->selectionStart();
        u.end = e->selectionEnd();
        break;
    }
    default:
        // Every other event type returns here, so nothing is appended for it.
        return;
    }
    g_updates->push_back(u);
}

} // namespace

// Each test gets a new window built in init, with the CodeView above a QLineEdit, and cleanup
// destroys it afterwards, so no text, selection, undo history or focus carries over from one test
// to the next.
class CodeViewTest : public QObject {
    Q_OBJECT

private:
    // Owns the layout and both widgets through Qt's parent chain; v and after are raw pointers
    // into it, and they dangle after cleanup until the next init.
    std::unique_ptr<QWidget> window;
    CodeView* v = nullptr;
    QLineEdit* after = nullptr; // the next control in the focus chain

    // Sets the text before showing the window, then waits for the window to become active before
    // giving the view focus, since the focus checks and key handling in the tests depend on an
    // active window.
    void show(const QString& text) {
        v->setPlainText(text);
        window->show();
        window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        v->setFocus();
    }
    // A point one pixel inside the character's left edge and at its vertical centre, so that a
    // click lands on the character at p and not on the border it shares with the character before
    // it.
    QPoint pointOf(CodeView::Position p) const {
        const QRect r = v->characterRect(p);
        return QPoint(r.left() + 1, r.center().y());
    }
    // "line:column" or "line:column dx": the point of that place, moved dx pixels along.
    QPoint pointFor(const QString& place) const {
        const QStringList words = place.split(u' ');
        const QStringList lc = words[0].split(u':');
        // Parses "line:column" with toULong; a malformed place parses as 0, which points at the
        // first line or column instead of failing.
        QPoint p = pointOf(pos(lc[0].toULong(), lc[1].toULong()));
        // A second word shifts the point sideways: "1:5 +40" gives the point of 1:5 moved 40
        // pixels to the right, past the end of "gamma".
        if (words.size() > 1)
            p.rx() += words[1].toInt();
        return p;
    }

private Q_SLOTS:
    void init() {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        v = new CodeView;
        // A fixed-pitch font, so that columns line up across lines.
        v->setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 10));
        layout->addWidget(v);
        // The line edit is the next widget in the tab order, which gives Tab a target outside the
        // view in tabMovesTheFocusOn.
        after = new QLineEdit;
        layout->addWidget(after);
        // A fixed size keeps the page step and scroll ranges that the tests read the same from one
        // test to the next.
        window->resize(400, 240);
    }
    // Deleting the window also deletes the view and the line edit, which are its children.
    void cleanup() { window.reset(); }

    // Each row gives the caret's start place, the keys to press, and the anchor and cursor
    // expected afterwards. The text has lines of 10, 5, 0 and 14 bytes.
    void caretByKeys_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("cursor");
        // Turns a list of key and modifier pairs into a QTestEventList of key clicks, sent in
        // order.
        const auto keys = [](std::initializer_list<std::pair<Qt::Key, Qt::KeyboardModifiers>> k) {
            QTestEventList list;
            for (const auto& [key, mods] : k)
                list.addKeyClick(key, mods);
            return list;
        };
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers shift = Qt::ShiftModifier;
        const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
        // Text: "alpha beta" / "gamma" / "" / "delta  epsilon"
        QTest::newRow("right over a line end") << "0:10" << keys({{Qt::Key_Right, none}}) << "1:0"
                                               << "1:0";
        QTest::newRow("left over a line end") << "1:0" << keys({{Qt::Key_Left, none}}) << "0:10"
                                              << "0:10";
        // "delta  epsilon" is 5 + 2 + 7 = 14 bytes, so 3:14 is the end of the text, and Right
        // there leaves the caret where it is.
        QTest::newRow("right at the end stays") << "3:14" << keys({{Qt::Key_Right, none}}) << "3:14"
                                                << "3:14";
        // Ctrl+Right stops at the start of the next word, past the space: "beta" starts at 6.
        QTest::newRow("ctrl+right to the next word")
            << "0:0" << keys({{Qt::Key_Right, ctrl}}) << "0:6"
            << "0:6";
        // Both spaces are skipped in one step, so the caret reaches "epsilon" at column 7.
        QTest::newRow("ctrl+right over two spaces")
            << "3:0" << keys({{Qt::Key_Right, ctrl}}) << "3:7"
            << "3:7";
        QTest::newRow("ctrl+right at a line end") << "1:5" << keys({{Qt::Key_Right, ctrl}}) << "2:0"
                                                  << "2:0";
        // From inside "beta" (0:8), Ctrl+Left goes back to the start of that word, 0:6.
        QTest::newRow("ctrl+left to the word's start")
            << "0:8" << keys({{Qt::Key_Left, ctrl}}) << "0:6"
            << "0:6";
        // At a line start, Ctrl+Left goes to the end of the line before.
        QTest::newRow("ctrl+left at a line start")
            << "1:0" << keys({{Qt::Key_Left, ctrl}}) << "0:10"
            << "0:10";
        // End moves both ends to 0:10; Shift+Home then keeps the anchor there and moves only the
        // cursor to 0:0.
        QTest::newRow("home and end")
            << "0:4" << keys({{Qt::Key_End, none}, {Qt::Key_Home, shift}}) << "0:10"
            << "0:0";
        // Ctrl+End moves to the end of the last line from anywhere in the text.
        QTest::newRow("ctrl+end, ctrl+home") << "1:2" << keys({{Qt::Key_End, ctrl}}) << "3:14"
                                             << "3:14";
        // With Shift held, the anchor stays at the start place 1:2 while the cursor goes to the
        // start of the text.
        QTest::newRow("ctrl+shift+home") << "1:2" << keys({{Qt::Key_Home, ctrl | shift}}) << "1:2"
                                         << "0:0";
        QTest::newRow("down keeps the column across a short line")
            << "0:9" << keys({{Qt::Key_Down, none}, {Qt::Key_Down, none}, {Qt::Key_Down, none}})
            << "3:9"
            << "3:9";
        // Up on the first line and Down on the last line go to that line's start and end.
        QTest::newRow("up from the first line: its start")
            << "0:4" << keys({{Qt::Key_Up, none}}) << "0:0"
            << "0:0";
        QTest::newRow("down from the last line: its end")
            << "3:4" << keys({{Qt::Key_Down, none}}) << "3:14"
            << "3:14";
        // Each Shift+Right moves only the cursor, so two of them select 0:0 to 0:2.
        QTest::newRow("shift+right twice selects")
            << "0:0" << keys({{Qt::Key_Right, shift}, {Qt::Key_Right, shift}}) << "0:0"
            << "0:2";
        QTest::newRow("shift+down selects a line")
            << "0:3" << keys({{Qt::Key_Down, shift}}) << "0:3"
            << "1:3";
        // "beta" is the last word on its line, so the step ends at the line end, 0:10.
        QTest::newRow("ctrl+shift+right selects a word")
            << "0:6" << keys({{Qt::Key_Right, ctrl | shift}}) << "0:6"
            << "0:10";
        // Plain Left with a selection 0:2 to 0:4 collapses it to its start, 0:2, rather than
        // moving one step left from the cursor.
        QTest::newRow("left ends a selection at its start")
            << "0:2" << keys({{Qt::Key_Right, shift}, {Qt::Key_Right, shift}, {Qt::Key_Left, none}})
            << "0:2"
            << "0:2";
        // The selection here runs backward, from 1:3 to 1:2; plain Right collapses it to its end,
        // 1:3.
        QTest::newRow("right ends a selection at its end")
            << "1:3" << keys({{Qt::Key_Left, shift}, {Qt::Key_Right, none}}) << "1:3"
            << "1:3";
        // Ctrl+A puts the anchor at the start of the text and the cursor at its end.
        QTest::newRow("ctrl+a") << "1:1" << keys({{Qt::Key_A, ctrl}}) << "0:0"
                                << "3:14";
        // All four lines fit in one page, so Page Down reaches the last line, and the caret goes
        // to that line's end rather than keeping column 2.
        QTest::newRow("page down to the end of a short text")
            << "0:2" << keys({{Qt::Key_PageDown, none}}) << "3:14"
            << "3:14";
    }
    // The one-argument setCursorPosition moves both the anchor and the cursor, as the
    // ctrl+shift+home row shows by expecting the anchor at the start place.
    void caretByKeys() {
        QFETCH(QString, start);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, anchor);
        QFETCH(QString, cursor);
        show(QStringLiteral("alpha beta\ngamma\n\ndelta  epsilon"));
        const QStringList s = start.split(u':');
        v->setCursorPosition(pos(s[0].toULong(), s[1].toULong()));
        keys.simulate(v);
        QCOMPARE(at(v->anchorPosition()), anchor);
        QCOMPARE(at(v->cursorPosition()), cursor);
    }

    // A gesture is a list of steps joined by ", ", each a kind and one place; "drag" takes two
    // places, and any kind other than click, shift and drag is done as a double click.
    void caretByMouse_data() {
        QTest::addColumn<QString>("gesture");
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QString>("selected");
        QTest::newRow("click") << "click 1:3"
                               << "1:3"
                               << "1:3"
                               << "";
        // A click 40 pixels past the end of "gamma" still puts the caret at the line's end, 1:5.
        QTest::newRow("click beyond a line's end") << "click 1:5 +40"
                                                   << "1:5"
                                                   << "1:5"
                                                   << "";
        // A shift+click keeps the anchor of the earlier click and selects up to the new place,
        // across the line end.
        QTest::newRow("shift+click extends") << "click 0:2, shift 1:3"
                                             << "0:2"
                                             << "1:3"
                                             << "pha beta\ngam";
        // Dragging backward keeps the anchor at the press and the cursor at the release, while
        // selectedText still reads forward, from 0:7 to 1:1.
        QTest::newRow("drag") << "drag 1:1 0:7"
                              << "1:1"
                              << "0:7"
                              << "eta\ng";
        // A double click inside "beta" selects the whole word, with the cursor at the word's end.
        QTest::newRow("double-click a word") << "double 0:7"
                                             << "0:6"
                                             << "0:10"
                                             << "beta";
    }
    void caretByMouse() {
        QFETCH(QString, gesture);
        QFETCH(QString, anchor);
        QFETCH(QString, cursor);
        QFETCH(QString, selected);
        show(QStringLiteral("alpha beta\ngamma\n\ndelta epsilon"));
        // Mouse events go to the viewport, whose coordinates are the ones characterRect uses;
        // oneLongLine checks those rectangles against the viewport's rect.
        QWidget* port = v->viewport();
        for (const QString& step : gesture.split(QStringLiteral(", "))) {
            // The first word is the kind and the rest is the place, so "click 1:5 +40" keeps its
            // pixel shift.
            const QString kind = step.section(u' ', 0, 0);
            const QString rest = step.section(u' ', 1);
            if (kind == QLatin1String("click")) {
                QTest::mouseClick(port, Qt::LeftButton, {}, pointFor(rest));
            } else if (kind == QLatin1String("shift")) {
                QTest::mouseClick(port, Qt::LeftButton, Qt::ShiftModifier, pointFor(rest));
            } else if (kind == QLatin1String("drag")) {
                // A drag step takes two plain places; a pixel shift can't follow either one.
                const QPoint from = pointFor(rest.section(u' ', 0, 0));
                const QPoint to = pointFor(rest.section(u' ', 1, 1));
                QTest::mousePress(port, Qt::LeftButton, {}, from);
                // The move is built by hand so that it carries the left button as held, which
                // makes the view treat it as a drag rather than as a hover.
                QMouseEvent move(QEvent::MouseMove, to, port->mapToGlobal(to), Qt::NoButton,
                                 Qt::LeftButton, Qt::NoModifier);
                QApplication::sendEvent(port, &move);
                QTest::mouseRelease(port, Qt::LeftButton, {}, to);
            } else {
                // Any other kind is a double click: a click, then QTest's double click at the same
                // point.
                const QPoint p = pointFor(rest);
                QTest::mouseClick(port, Qt::LeftButton, {}, p);
                QTest::mouseDClick(port, Qt::LeftButton, {}, p);
            }
        }
        QCOMPARE(at(v->anchorPosition()), anchor);
        QCOMPARE(at(v->cursorPosition()), cursor);
        QCOMPARE(v->selectedText(), selected);
    }

    // The first three rows vary when and how far the third press comes after a double click on
    // "gamma"; the last tests a press 1 ms after it but far off, at the end of the line.
    void tripleClick_data() {
        QTest::addColumn<int>("after");     // ms from the double click to the third press
        QTest::addColumn<QString>("third"); // where the third press is
        QTest::addColumn<QString>("anchor");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QString>("selected");
        const int interval = QApplication::doubleClickInterval();
        // A place startDragDistance - 1 pixels to the right of 1:2, just short of a drag; with a
        // distance of 10, the press lands 9 pixels right.
        const QString near = QStringLiteral("1:2 %1").arg(QApplication::startDragDistance() - 1);
        // A third press right away selects the whole line with its line end, from 1:0 to 2:0.
        QTest::newRow("at once: the line") << 0 << "1:2"
                                           << "1:0"
                                           << "2:0"
                                           << "gamma\n";
        QTest::newRow("just within the interval, a little moved: the line")
            << interval - 1 << near << "1:0"
            << "2:0"
            << "gamma\n";
        // A press exactly one interval after the double click is an ordinary click, so the window
        // for a third click ends before the interval is reached.
        QTest::newRow("at the interval: a click") << interval << "1:2"
                                                  << "1:2"
                                                  << "1:2"
                                                  << "";
        // Only 1 ms late, but the press is as far off as a drag starts, so it counts as a single
        // click at 1:5.
        QTest::newRow("as far as a drag: a click") << 1 << "1:5"
                                                   << "1:5"
                                                   << "1:5"
                                                   << "";
    }
    // The mouse events are sent directly with set timestamps, so the test controls how far apart
    // the presses are in time.
    void tripleClick() {
        QFETCH(int, after);
        QFETCH(QString, third);
        QFETCH(QString, anchor);
        QFETCH(QString, cursor);
        QFETCH(QString, selected);
        show(QStringLiteral("alpha beta\ngamma\n\ndelta epsilon"));
        QWidget* port = v->viewport();
        // The events carry their own time, as the window system's do; the view goes by it.
        const auto send = [port](QEvent::Type type, QPoint p, quint64 time) {
            // A release carries no held buttons; a press or a double click carries the left button
            // as held.
            QMouseEvent event(type, p, port->mapToGlobal(p), Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            event.setTimestamp(time);
            QApplication::sendEvent(port, &event);
        };
        const QPoint p = pointFor(QStringLiteral("1:2"));
        // The clock starts at a fixed time; the events below come 50, 150 and 200 ms after it.
        const quint64 t = 1000000;
        // Press, release, press, double click, release, the order a window system delivers a
        // double click in; the double click at t + 150 is the time the third press is measured
        // from.
        send(QEvent::MouseButtonPress, p, t);
        send(QEvent::MouseButtonRelease, p, t + 50);
        send(QEvent::MouseButtonPress, p, t + 150);
        send(QEvent::MouseButtonDblClick, p, t + 150);
        send(QEvent::MouseButtonRelease, p, t + 200);
        // The double click alone selects the word "gamma", before any third press.
        QCOMPARE(v->selectedText(), QStringLiteral("gamma"));
        const QPoint q = pointFor(third);
        // A press as far off as a drag starts is no third click, however soon.
        if (!third.startsWith(QLatin1String("1:2")))
            QVERIFY((q - p).manhattanLength() >= QApplication::startDragDistance());
        // The third press comes `after` ms after the double click, and its release 10 ms later.
        send(QEvent::MouseButtonPress, q, t + 150 + quint64(after));
        send(QEvent::MouseButtonRelease, q, t + 150 + quint64(after) + 10);
        QCOMPARE(at(v->anchorPosition()), anchor);
        QCOMPARE(at(v->cursorPosition()), cursor);
        QCOMPARE(v->selectedText(), selected);
    }

    // "select" holds one place for the caret, or an anchor followed by a cursor. "typedAfter" is
    // sent as raw key events that carry only text, for characters that key clicks can't produce.
    void editing_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("select"); // anchor, or anchor and cursor
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("cursor");
        QTest::addColumn<QString>("typedAfter"); // typed through key events that carry text
        const auto typed = [](const QString& t) {
            QTestEventList list;
            list.addKeyClicks(t);
            return list;
        };
        const auto key = [](Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier) {
            QTestEventList list;
            list.addKeyClick(k, m);
            return list;
        };
        // Typing "XY" at 0:1 inserts it before "b" and leaves the caret after it, at 0:3.
        QTest::newRow("typing") << "ab\ncd"
                                << "0:1" << typed(QStringLiteral("XY")) << "aXYb\ncd"
                                << "0:3" << QString();
        // The caret column counts UTF-8 bytes: 2 for "ab", 2 for é, 3 for € and 4 for the smiley
        // make 11.
        QTest::newRow("typing non-ASCII") << "ab"
                                          << "0:2" << QTestEventList() << "abé€\U0001F600"
                                          << "0:11" << QStringLiteral("é€\U0001F600");
        QTest::newRow("enter splits a line") << "ab\ncd"
                                             << "0:1" << key(Qt::Key_Return) << "a\nb\ncd"
                                             << "1:0" << QString();
        // Backspace at a line start joins the line to the one before it, and the caret lands at
        // the join, 0:2.
        QTest::newRow("backspace joins lines") << "ab\ncd"
                                               << "1:0" << key(Qt::Key_Backspace) << "abcd"
                                               << "0:2" << QString();
        QTest::newRow("delete joins lines") << "ab\ncd"
                                            << "0:2" << key(Qt::Key_Delete) << "abcd"
                                            << "0:2" << QString();
        QTest::newRow("backspace at the start does nothing")
            << "ab"
            << "0:0" << key(Qt::Key_Backspace) << "ab"
            << "0:0" << QString();
        QTest::newRow("delete at the end does nothing") << "ab"
                                                        << "0:2" << key(Qt::Key_Delete) << "ab"
                                                        << "0:2" << QString();
        // The selection 0:1 to 1:1 covers "b\nc", so Backspace leaves "ad".
        QTest::newRow("backspace removes a selection over lines")
            << "ab\ncd"
            << "0:1 1:1" << key(Qt::Key_Backspace) << "ad"
            << "0:1" << QString();
        // A backward selection, from 1:2 back to 0:1, is replaced just like a forward one, and the
        // caret ends after the typed text.
        QTest::newRow("typing replaces a selection")
            << "ab\ncd"
            << "1:2 0:1" << typed(QStringLiteral("Z")) << "aZ"
            << "0:2" << QString();
        // Enter on the keypad does what Return does: it replaces the selection "bc" with a line
        // end.
        QTest::newRow("enter replaces a selection") << "abcd"
                                                    << "0:1 0:3" << key(Qt::Key_Enter) << "a\nd"
                                                    << "1:0" << QString();
        // The smiley takes 4 bytes, so it ends at 0:5, and one Backspace removes all 4.
        QTest::newRow("backspace takes a whole surrogate pair")
            << "a\U0001F600"
            << "0:5" << key(Qt::Key_Backspace) << "a"
            << "0:1" << QString();
        // An e followed by a combining accent is deleted in one step, together with the accent.
        QTest::newRow("delete takes a letter with its accent")
            << "e\u0301x"
            << "0:0" << key(Qt::Key_Delete) << "x"
            << "0:0" << QString();
        // Ctrl+Backspace from the end of "one two" removes "two" and keeps the space before it.
        QTest::newRow("ctrl+backspace takes a word")
            << "one two"
            << "0:7" << key(Qt::Key_Backspace, Qt::ControlModifier) << "one "
            << "0:4" << QString();
        // Ctrl+Delete removes "one" and the space after it.
        QTest::newRow("ctrl+delete takes a word and its spaces")
            << "one two"
            << "0:0" << key(Qt::Key_Delete, Qt::ControlModifier) << "two"
            << "0:0" << QString();
        // Tab neither inserts a character nor moves the caret; tabMovesTheFocusOn shows that it
        // moves the focus to the next widget.
        QTest::newRow("tab is no character") << "ab"
                                             << "0:1" << key(Qt::Key_Tab) << "ab"
                                             << "0:1" << QString();
    }
    void editing() {
        QFETCH(QString, text);
        QFETCH(QString, select);
        QFETCH(QTestEventList, keys);
        QFETCH(QString, result);
        QFETCH(QString, cursor);
        QFETCH(QString, typedAfter);
        show(text);
        const QStringList ends = select.split(u' ');
        for (int i = 0; i < ends.size(); ++i) {
            const QStringList lc = ends[i].split(u':');
            // The second place is set with the anchor kept, so two places give a selection from
            // the first to the second.
            v->setCursorPosition(pos(lc[0].toULong(), lc[1].toULong()), i > 0);
        }
        keys.simulate(v);
        // Sends one key event per character; a high surrogate takes its low half along, so the
        // smiley arrives as one event of two UTF-16 units, and i skips the low half.
        for (qsizetype i = 0; i < typedAfter.size(); ++i) {
            const qsizetype n = typedAfter[i].isHighSurrogate() ? 2 : 1;
            // Key_unknown with text only, so just the path that inserts an event's text is
            // exercised.
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typedAfter.mid(i, n));
            QApplication::sendEvent(v, &key);
            i += n - 1;
        }
        QCOMPARE(v->toPlainText(), result);
        QCOMPARE(at(v->cursorPosition()), cursor);
        QVERIFY(!v->hasSelection());
        // plainTextLength counts UTF-16 units, like QString::size: "abé€😀" is 4 + 2 = 6.
        QCOMPARE(v->plainTextLength(), result.size());
    }

    // Builds "ab\nc" by typing "ab", Return, "cde" and two Backspaces, then checks how undo splits
    // this history into steps and what redo restores.
    void undoAndRedo() {
        show(QString());
        QTest::keyClicks(v, QStringLiteral("ab"));
        QTest::keyClick(v, Qt::Key_Return);
        QTest::keyClicks(v, QStringLiteral("cde"));
        QTest::keyClick(v, Qt::Key_Backspace);
        QTest::keyClick(v, Qt::Key_Backspace);
        QCOMPARE(v->toPlainText(), QStringLiteral("ab\nc"));
        // Typed characters in a row are one step, and so are Backspaces.
        const QStringList undone = {QStringLiteral("ab\ncde"), QStringLiteral("ab\n"),
                                    QStringLiteral("ab"), QString()};
        for (const QString& expected : undone) {
            QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(v->toPlainText(), expected);
        }
        // After those four undos, nothing is left to undo.
        QVERIFY(!v->isUndoAvailable());
        // Both Ctrl+Shift+Z and Ctrl+Y redo, each one step: first "ab", then the Return.
        QTest::keyClick(v, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(v->toPlainText(), QStringLiteral("ab"));
        QTest::keyClick(v, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(v->toPlainText(), QStringLiteral("ab\n"));
        QCOMPARE(at(v->cursorPosition()), QStringLiteral("1:0"));
        // Undo brings the selection back that an edit replaced.
        v->setCursorPosition(pos(0, 0));
        v->setCursorPosition(pos(0, 2), true);
        QTest::keyClicks(v, QStringLiteral("X"));
        QCOMPARE(v->toPlainText(), QStringLiteral("X\n"));
        // The new edit drops what was left to redo, the "cde" and Backspace steps.
        QVERIFY(!v->isRedoAvailable());
        v->undo();
        QCOMPARE(v->toPlainText(), QStringLiteral("ab\n"));
        QCOMPARE(v->selectedText(), QStringLiteral("ab"));
        // Moving the caret ends a typed step.
        v->setCursorPosition(pos(1, 0));
        QTest::keyClicks(v, QStringLiteral("1"));
        v->setCursorPosition(pos(0, 0));
        QTest::keyClicks(v, QStringLiteral("2"));
        v->undo();
        QCOMPARE(v->toPlainText(), QStringLiteral("ab\n1"));
        // New text has nothing to undo.
        v->setPlainText(QStringLiteral("new"));
        QVERIFY(!v->isUndoAvailable());
        QVERIFY(!v->isRedoAvailable());
    }

    // Each row gives a selection, a standard key sequence, the clipboard before and after it, and
    // the text it leaves.
    void clipboard_data() {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QKeySequence>("keys");
        QTest::addColumn<QString>("clipboardBefore");
        QTest::addColumn<QString>("clipboardAfter");
        QTest::addColumn<QString>("text");
        // In "abc\ndef", the places 0:2 to 1:1 cover "c\nd".
        QTest::newRow("copy over a line end")
            << "0:2 1:1" << QKeySequence(QKeySequence::Copy) << "old"
            << "c\nd"
            << "abc\ndef";
        QTest::newRow("cut") << "0:2 1:1" << QKeySequence(QKeySequence::Cut) << "old"
                             << "c\nd"
                             << "abef";
        // Copy with no selection leaves the clipboard's earlier text in place.
        QTest::newRow("copy with nothing selected keeps the clipboard")
            << "0:1" << QKeySequence(QKeySequence::Copy) << "old"
            << "old"
            << "abc\ndef";
        // The pasted CR LF comes out as a single line end in the text, and the clipboard keeps its
        // text unchanged.
        QTest::newRow("paste lines") << "0:1" << QKeySequence(QKeySequence::Paste) << "x\r\ny\nz"
                                     << "x\r\ny\nz"
                                     << "ax\ny\nzbc\ndef";
        // The selection 0:0 to 1:3 is the whole text, so the paste replaces all of it.
        QTest::newRow("paste over a selection")
            << "0:0 1:3" << QKeySequence(QKeySequence::Paste) << "€"
            << "€"
            << "€";
    }
    void clipboard() {
        QFETCH(QString, select);
        QFETCH(QKeySequence, keys);
        QFETCH(QString, clipboardBefore);
        QFETCH(QString, clipboardAfter);
        QFETCH(QString, text);
        show(QStringLiteral("abc\ndef"));
        // The clipboard starts with known text, so a row can tell whether a copy or cut wrote to
        // it.
        QGuiApplication::clipboard()->setText(clipboardBefore);
        const QStringList ends = select.split(u' ');
        for (int i = 0; i < ends.size(); ++i) {
            const QStringList lc = ends[i].split(u':');
            v->setCursorPosition(pos(lc[0].toULong(), lc[1].toULong()), i > 0);
        }
        // keySequence sends the platform's shortcut for each standard key sequence.
        QTest::keySequence(v, keys);
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboardAfter);
        QCOMPARE(v->toPlainText(), text);
    }

    void contextMenu() {
        show(QStringLiteral("abc\ndef"));
        // The clipboard holds text, which is why Paste is expected to be enabled in the menu.
        QGuiApplication::clipboard()->setText(QStringLiteral("x"));
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                                v->viewport()->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(v->viewport(), &event);
        // The menu is looked up after sendEvent returns, so it is still open then, as a child of
        // the view named CodeMenu.
        auto* menu = v->findChild<QMenu*>(QStringLiteral("CodeMenu"));
        QVERIFY(menu);
        QStringList entries;
        QAction* selectAll = nullptr;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator())
                continue;
            // Disabled entries get an " (off)" suffix, so a single comparison checks both the
            // labels and their enabled states.
            entries << a->text() + (a->isEnabled() ? QString() : QStringLiteral(" (off)"));
            if (a->text() == QLatin1String("Select All"))
                selectAll = a;
        }
        // A fresh text has no history and no selection, so Undo, Redo, Cut, Copy and Delete are
        // off; only Paste, Select All and Find are on.
        QCOMPARE(entries, QStringList({QStringLiteral("&Undo (off)"), QStringLiteral("&Redo (off)"),
                                       QStringLiteral("Cu&t (off)"), QStringLiteral("&Copy (off)"),
                                       QStringLiteral("&Paste"), QStringLiteral("Delete (off)"),
                                       QStringLiteral("Select All"), QStringLiteral("&Find...")}));
        selectAll->trigger();
        QCOMPARE(v->selectedText(), QStringLiteral("abc\ndef"));
        menu->close();
    }

    void findByTyping() {
        QString text;
        for (int i = 0; i < 400; ++i)
            text += QStringLiteral("line %1\n").arg(i);
        text += QStringLiteral("Needle one\nneedle two\n");
        show(text);
        v->setCursorPosition(pos(100, 0));
        QTest::keyClick(v, Qt::Key_F, Qt::ControlModifier);
        auto* field = v->findChild<QLineEdit*>(QStringLiteral("CodeFind"));
        QVERIFY(field);
        QVERIFY(field->isVisible());
        QVERIFY(field->hasFocus());
        // The field has an accessible name, so assistive tools can announce it.
        QVERIFY(!field->accessibleName().isEmpty());
        // Finds as the user types, any case of ASCII letters, and shows the hit.
        QTest::keyClicks(field, QStringLiteral("NEED"));
        QCOMPARE(at(v->anchorPosition()), QStringLiteral("400:0"));
        QCOMPARE(at(v->cursorPosition()), QStringLiteral("400:4"));
        const int first = v->verticalScrollBar()->value();
        QVERIFY(first <= 400 && 400 < first + v->verticalScrollBar()->pageStep());
        // "NEEDle t" matches only "needle two", and the selection shows the document's own case.
        QTest::keyClicks(field, QStringLiteral("le t"));
        QCOMPARE(v->selectedText(), QStringLiteral("needle t"));
        // Taking letters back searches from the hit: "NEEDle" stays on the second line.
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClick(field, Qt::Key_Backspace);
        QCOMPARE(at(v->anchorPosition()), QStringLiteral("401:0"));
        // Enter and F3 go on, wrapping round; Shift+F3 goes back.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(at(v->anchorPosition()), QStringLiteral("400:0"));
        QTest::keyClick(field, Qt::Key_F3);
        QCOMPARE(at(v->anchorPosition()), QStringLiteral("401:0"));
        QTest::keyClick(field, Qt::Key_F3, Qt::ShiftModifier);
        QCOMPARE(at(v->anchorPosition()), QStringLiteral("400:0"));
        // No match: the field says so and nothing is selected.
        QTest::keyClicks(field, QStringLiteral("zz"));
        QVERIFY(!v->hasSelection());
        QVERIFY(field->palette().color(QPalette::Base) != v->palette().color(QPalette::Base));
        // Escape hides the field and returns the focus to the view.
        QTest::keyClick(field, Qt::Key_Escape);
        QVERIFY(!field->isVisible());
        QVERIFY(v->hasFocus());
        QVERIFY(v->find(QStringLiteral("line 39")));
        QCOMPARE(at(v->anchorPosition()), QStringLiteral("39:0"));
    }

    void tabMovesTheFocusOn() {
        show(QStringLiteral("ab"));
        QVERIFY(v->hasFocus());
        // Tab goes to the line edit placed after the view and leaves the text as it was.
        QTest::keyClick(v, Qt::Key_Tab);
        QVERIFY(after->hasFocus());
        QCOMPARE(v->toPlainText(), QStringLiteral("ab"));
    }

    // Each row asks for the text before, at or after an offset, by a boundary type, and gives the
    // text and the UTF-16 range [start, end) expected.
    void accessibleText_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<int>("boundary");
        QTest::addColumn<int>("which"); // -1 before, 0 at, 1 after
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        // Text: "é€😀 x\nab cd" (the smiley is two UTF-16 units): offsets é 0, € 1, 😀 2-3,
        // space 4, x 5, line end 6, a 7.
        const int line = QAccessible::LineBoundary;
        const int chr = QAccessible::CharBoundary;
        const int word = QAccessible::WordBoundary;
        // A line includes its line end, so the first line spans 0 to 7.
        QTest::newRow("line at 1")
            << 1 << line << 0 << QStringLiteral("é€\U0001F600 x\n") << 0 << 7;
        // The last line has no line end, so it spans 7 to 12.
        QTest::newRow("line at 8") << 8 << line << 0 << QStringLiteral("ab cd") << 7 << 12;
        QTest::newRow("line before 8")
            << 8 << line << -1 << QStringLiteral("é€\U0001F600 x\n") << 0 << 7;
        QTest::newRow("line after 0") << 0 << line << 1 << QStringLiteral("ab cd") << 7 << 12;
        // After the last line there is nothing: empty text, with both ends at -1.
        QTest::newRow("nothing after the last line") << 8 << line << 1 << QString() << -1 << -1;
        // An offset in the middle of the surrogate pair gives the whole smiley, units 2 to 4.
        QTest::newRow("character within a surrogate pair")
            << 3 << chr << 0 << QStringLiteral("\U0001F600") << 2 << 4;
        // The character after offset 2 skips the smiley's second unit and gives the space at 4.
        QTest::newRow("character after the smiley")
            << 2 << chr << 1 << QStringLiteral(" ") << 4 << 5;
        // The line end counts as one character, the "\n" at 6.
        QTest::newRow("the line end") << 6 << chr << 0 << QStringLiteral("\n") << 6 << 7;
        QTest::newRow("word") << 10 << word << 0 << QStringLiteral("cd") << 10 << 12;
        // The piece before "cd" is the space from 9 to 10, which counts as a word piece of its
        // own.
        QTest::newRow("word before") << 10 << word << -1 << QStringLiteral(" ") << 9 << 10;
    }
    void accessibleText() {
        QFETCH(int, offset);
        QFETCH(int, boundary);
        QFETCH(int, which);
        QFETCH(QString, text);
        QFETCH(int, start);
        QFETCH(int, end);
        show(QStringLiteral("é€\U0001F600 x\nab cd"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(v);
        QVERIFY(iface);
        QCOMPARE(iface->role(), QAccessible::EditableText);
        QAccessibleTextInterface* t = iface->textInterface();
        QVERIFY(t);
        // The text is 12 UTF-16 units: 2 for é€, 2 for the smiley, 2 for " x", 1 for the line end
        // and 5 for "ab cd".
        QCOMPARE(t->characterCount(), 12);
        int s = 0;
        int e = 0;
        // The boundary is stored as an int in the rows and cast back to its enum here.
        const auto type = static_cast<QAccessible::TextBoundaryType>(boundary);
        const QString got = which < 0   ? t->textBeforeOffset(offset, type, &s, &e)
                            : which > 0 ? t->textAfterOffset(offset, type, &s, &e)
                                        : t->textAtOffset(offset, type, &s, &e);
        QCOMPARE(got, text);
        QCOMPARE(s, start);
        QCOMPARE(e, end);
    }

    void accessibleCaretSelectionAndEdits() {
        show(QStringLiteral("é€\U0001F600 x\nab cd"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(v);
        QAccessibleTextInterface* t = iface->textInterface();
        QVERIFY(iface->editableTextInterface());
        QVERIFY(iface->state().editable && iface->state().multiLine);
        QCOMPARE(t->text(0, 12), QStringLiteral("é€\U0001F600 x\nab cd"));
        // text(2, 8) covers units 2 to 7: the smiley, the space, x, the line end and a.
        QCOMPARE(t->text(2, 8), QStringLiteral("\U0001F600 x\na"));
        v->setCursorPosition(pos(0, 9)); // after the smiley: 2 + 3 + 4 bytes
        QCOMPARE(t->cursorPosition(), 4);
        t->setCursorPosition(8);
        // Offset 8 is one unit into "ab cd", which starts at 7, so it maps to 1:1.
        QCOMPARE(at(v->cursorPosition()), QStringLiteral("1:1"));
        t->setSelection(0, 1, 4);
        QCOMPARE(at(v->anchorPosition()), QStringLiteral("0:2"));
        QCOMPARE(at(v->cursorPosition()), QStringLiteral("0:9"));
        QCOMPARE(t->selectionCount(), 1);
        int s = 0;
        int e = 0;
        t->selection(0, &s, &e);
        QCOMPARE(s, 1);
        QCOMPARE(e, 4);
        // Removing the only selection leaves none.
        t->removeSelection(0);
        QCOMPARE(t->selectionCount(), 0);
        const QRect r = t->characterRect(7);
        QVERIFY(r.isValid());
        // A point just inside the rectangle of offset 7 maps back to offset 7.
        QCOMPARE(t->offsetAtPoint(r.topLeft() + QPoint(1, 1)), 7);
        // The edits run in order, on the text each one leaves: "Z" goes before "ab", deleteText
        // removes é€, and replaceText swaps the smiley's two units for "smile".
        iface->editableTextInterface()->insertText(7, QStringLiteral("Z"));
        iface->editableTextInterface()->deleteText(0, 2);
        iface->editableTextInterface()->replaceText(0, 2, QStringLiteral("smile"));
        QCOMPARE(v->toPlainText(), QStringLiteral("smile x\nZab cd"));
        // The accessible Value is the whole text.
        QCOMPARE(iface->text(QAccessible::Value), v->toPlainText());
    }

    void accessibleUpdates() {
        std::vector<Update> updates;
        g_updates = &updates;
        // init has already created v, so it can be the watched object.
        g_watched = v;
        // recordUpdate is handed to AccessibilityOn, and `on` is held until the end of the test.
        const AccessibilityOn on(recordUpdate);
        // Clears g_updates on every exit, also when a failed QCOMPARE returns early, so that no
        // later event is written into this vector after it is gone.
        const auto done = qScopeGuard([] { g_updates = nullptr; });
        show(QStringLiteral("é\U0001F600\nab"));
        v->setCursorPosition(pos(1, 1));
        // Drops the events from show and from placing the caret, so only those from the keys below
        // are compared.
        updates.clear();

        QTest::keyClicks(v, QStringLiteral("x"));
        QTest::keyClick(v, Qt::Key_Backspace);
        QTest::keyClick(v, Qt::Key_Left, Qt::ShiftModifier);
        QTest::keyClicks(v, QStringLiteral("yz"));
        QTest::keyClick(v, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(v->toPlainText(), QStringLiteral("é\U0001F600\nyzb"));

        QStringList got;
        // Turns each update into one line of text, so the whole sequence is checked by a single
        // comparison.
        for (const Update& u : updates) {
            switch (u.type) {
            case QAccessible::TextInserted:
                got << QStringLiteral("insert %1 %2").arg(u.position).arg(u.inserted);
                break;
            case QAccessible::TextRemoved:
                got << QStringLiteral("remove %1 %2").arg(u.position).arg(u.removed);
                break;
            case QAccessible::TextUpdated:
                got << QStringLiteral("update %1 %2>%3").arg(u.position).arg(u.removed, u.inserted);
                break;
            case QAccessible::TextCaretMoved:
                got << QStringLiteral("caret %1").arg(u.position);
                break;
            // recordUpdate keeps only five kinds, so every entry reaching this case is a selection
            // event.
            default:
                got << QStringLiteral("selection %1-%2 caret %3")
                           .arg(u.start)
                           .arg(u.end)
                           .arg(u.position);
                break;
            }
        }
        // Offsets count the smiley as two and the line end as one: "b" is at 5.
        QCOMPARE(got, QStringList({QStringLiteral("insert 5 x"), QStringLiteral("caret 6"),
                                   QStringLiteral("remove 5 x"), QStringLiteral("caret 5"),
                                   QStringLiteral("selection 4-5 caret 4"),
                                   QStringLiteral("caret 4"), QStringLiteral("update 4 a>y"),
                                   QStringLiteral("selection 5-5 caret 5"),
                                   QStringLiteral("caret 5"), QStringLiteral("insert 5 z"),
                                   QStringLiteral("caret 6"), QStringLiteral("caret 0")}));
    }

    // The kinds of characters the caret and word steps go by (model/char_kind.h) are Qt's, for
    // every character beyond ASCII of the Unicode versions both know.
    void characterKindsAreQts() {
        // The table's Unicode version, compared with Qt's version of the same data below.
        const tarvinex::UnicodeVersion version = tarvinex::charKindUnicodeVersion();
        QCOMPARE(version.majorVersion, 14);
        QCOMPARE(version.minorVersion, 0);
        const QChar::UnicodeVersion table = QChar::Unicode_14_0;
        // Skips when this Qt's Unicode data is older than the table's, since the two could not
        // agree on the newer characters.
        if (QChar::currentUnicodeVersion() < table)
            QSKIP("Qt knows an older Unicode than the table");
        int compared = 0;
        // Walks every code point beyond ASCII up to the last one.
        for (char32_t c = 0x80; c <= 0x10FFFF; ++c) {
            // Characters added after the table's version are left out.
            if (QChar::unicodeVersion(c) > table)
                continue; // a character Unicode added later
            // The kinds are decided in order: a mark first, then a letter or number as Word, then
            // space, then Other.
            const tarvinex::CharKind expected = QChar::isMark(c) ? tarvinex::CharKind::Mark
                                                : QChar::isLetterOrNumber(c)
                                                    ? tarvinex::CharKind::Word
                                                : QChar::isSpace(c) ? tarvinex::CharKind::Space
                                                                    : tarvinex::CharKind::Other;
            if (tarvinex::charKind(c) != expected)
                QFAIL(qPrintable(QStringLiteral("U+%1").arg(uint(c), 4, 16, QLatin1Char('0'))));
            ++compared;
        }
        // The loop covers 0x10FF80 code points, so more than 0x100000 compared means at most
        // 0xFF80 were skipped as newer.
        QVERIFY(compared > 0x100000);
    }

    void manyLines() {
        std::string bytes;
        // 200 000 lines, each ending in CR LF.
        for (int i = 0; i < 200000; ++i)
            bytes += "<param name=\"item" + std::to_string(i) + "\" value=\"x\">\r\n";
        const std::size_t size = bytes.size();
        show(QString());
        // The bytes are moved in, so their size is saved beforehand for the check below.
        v->setLines(std::move(bytes));
        // lineBytes keeps all the bytes, including every CR LF, so its size matches the input's.
        QCOMPARE(v->lineBytes().size(), size);
        // The CR LF after the last line does not add an empty line at the end.
        QCOMPARE(v->lineCount(), std::size_t{200000});
        // line returns a line without its line end.
        QCOMPARE(v->line(123456), std::string_view("<param name=\"item123456\" value=\"x\">"));
        QTest::keyClick(v, Qt::Key_PageDown);
        const int page = v->verticalScrollBar()->pageStep();
        QVERIFY(page > 1);
        QCOMPARE(at(v->cursorPosition()).section(u':', 0, 0).toInt(), page);
        QTest::keyClick(v, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(v->cursorPosition().line, std::size_t{199999});
        QCOMPARE(v->cursorPosition().column, v->line(199999).size());
        QCOMPARE(v->verticalScrollBar()->value(), v->verticalScrollBar()->maximum());
        // The vertical range counts lines: the last page starts 200 000 - page lines into the
        // text.
        QCOMPARE(v->verticalScrollBar()->maximum(), 200000 - page);
        QTest::keyClick(v, Qt::Key_Return);
        QTest::keyClicks(v, QStringLiteral("end"));
        QCOMPARE(v->lineCount(), std::size_t{200001});
        QCOMPARE(v->verticalScrollBar()->value(), v->verticalScrollBar()->maximum());
        // The plain text drops the 2 bytes of each CR LF, counts each of the 199 999 breaks
        // between the original lines as one unit, and adds 1 for the Return and 3 for "end".
        QCOMPARE(v->plainTextLength(), qsizetype(size - 200000 * 2 + 199999 + 4));
        // The position after "end" is the last offset of the text.
        QCOMPARE(v->offsetOf(pos(200000, 3)), v->plainTextLength());
    }

    void oneLongLine() {
        // The joined menu items of 100 000 items: one line of 2 MB.
        std::string line;
        // Appends items until the line holds at least 2 000 000 bytes, then marks its end with
        // "END".
        for (int i = 0; line.size() < 2000000; ++i)
            line += "{Item" + std::to_string(i) + ",page" + std::to_string(i) + ".htm}";
        line += "END";
        show(QString());
        // The line is passed without std::move, since its size is used later in the test.
        v->setLines(line);
        QCOMPARE(v->lineCount(), std::size_t{1});
        QTest::keyClick(v, Qt::Key_End);
        QCOMPARE(v->cursorPosition().column, line.size());
        QScrollBar* bar = v->horizontalScrollBar();
        // The horizontal range is counted in pixels, so a 2 MB line gives a range over a million.
        QVERIFY(bar->maximum() > 1000000);
        QCOMPARE(bar->value(), bar->maximum());
        // The last characters are drawn, just left of the caret.
        const QRect last = v->characterRect(pos(0, line.size() - 3));
        QVERIFY(v->viewport()->rect().contains(last));
        const QImage image = v->viewport()->grab().toImage();
        const QColor base = v->palette().color(QPalette::Base);
        int ink = 0;
        // Counts pixels that differ from the background over three character widths starting at
        // "E", which shows that "END" is actually drawn after the jump.
        for (int x = last.left(); x < last.left() + 3 * last.width(); ++x) {
            for (int y = last.top(); y <= last.bottom(); ++y)
                ink += image.pixelColor(x, y) != base;
        }
        QVERIFY(ink > 10);
        // Typing at the end, then at the start, keeps the caret and the range right.
        QTest::keyClicks(v, QStringLiteral("!"));
        QCOMPARE(bar->value(), bar->maximum());
        const int range = bar->maximum();
        QTest::keyClick(v, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        QTest::keyClicks(v, QStringLiteral("W"));
        // The "W" typed at the start makes the line wider, so the range grows.
        QVERIFY(bar->maximum() > range);
        QTest::keyClick(v, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        // The line is now two bytes longer, so line.size() + 1 is the "!", which has to lie within
        // the viewport.
        QVERIFY(v->viewport()->rect().contains(v->characterRect(pos(0, line.size() + 1))));
        QCOMPARE(v->line(0).substr(0, 7), std::string_view("W{Item0"));
        // The "W" shifts everything one byte to the right, so "END!" now starts at line.size() -
        // 2.
        QCOMPARE(v->line(0).substr(line.size() - 2), std::string_view("END!"));
    }
};

// QTEST_MAIN creates the QApplication that the widgets need and runs each private slot as a test;
// the .moc include after it is there because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(CodeViewTest)
#include "code_view_test.moc"
