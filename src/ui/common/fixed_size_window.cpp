/*
 * Fixes a top-level window's size and, on Qt's X11 platform, rewrites its _MOTIF_WM_HINTS property
 * so the window manager offers neither resizing nor maximising. fixWindowSize sets the size,
 * attaches a HintKeeper that rewrites the hints whenever the native window changes or the window
 * is shown, and writes them at once if the native window already exists. Without
 * TARVINEX_HAVE_XCB, writeMotifHints does nothing and only the size is fixed.
 */
#include "ui/common/fixed_size_window.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>
#include <array>
#include <cstdint>
#include <cstdlib>

#if TARVINEX_HAVE_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace tarvinex::ui {

namespace {

#if TARVINEX_HAVE_XCB
// _MOTIF_WM_HINTS: flags, functions, decorations, input mode, status.
constexpr std::uint32_t kHintsFunctions = 1U << 0;
constexpr std::uint32_t kHintsDecorations = 1U << 1;
constexpr std::uint32_t kFunctionMove = 1U << 2;
constexpr std::uint32_t kFunctionMinimise = 1U << 3;
constexpr std::uint32_t kFunctionClose = 1U << 5;
constexpr std::uint32_t kDecorationBorder = 1U << 1;
constexpr std::uint32_t kDecorationTitle = 1U << 3;
constexpr std::uint32_t kDecorationMenu = 1U << 4;
constexpr std::uint32_t kDecorationMinimise = 1U << 5;

void writeMotifHints(QWidget* window) {
    // Only Qt's X11 platform: others may answer for X11 too (the offscreen one does, without a
    // connection of its own).
    if (QGuiApplication::platformName() != QLatin1String("xcb") ||
        !window->testAttribute(Qt::WA_WState_Created))
        return;
    // The connection comes from Qt's X11 native interface; with no such interface or no
    // connection, Qt's own hints stay.
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    const char name[] = "_MOTIF_WM_HINTS";
    // With only_if_exists 0 the atom is created if absent. XCB allocates the reply with malloc, so
    // it is released with free once its atom is read.
    xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, sizeof name - 1, name), nullptr);
    if (!reply)
        return;
    const xcb_atom_t atom = reply->atom;
    std::free(reply);

    const Qt::WindowFlags flags = window->windowFlags();
    // Moving, a border and a title are always granted. The resize and maximise bits are never set,
    // and that is what stops the window manager from offering them.
    std::uint32_t functions = kFunctionMove;
    std::uint32_t decorations = kDecorationBorder | kDecorationTitle;
    if (flags & Qt::WindowCloseButtonHint)
        functions |= kFunctionClose;
    if (flags & Qt::WindowSystemMenuHint)
        decorations |= kDecorationMenu;
    // Minimising needs both the function and its title-bar decoration.
    if (flags & Qt::WindowMinimizeButtonHint) {
        functions |= kFunctionMinimise;
        decorations |= kDecorationMinimise;
    }
    // Five 32-bit words: flags marking the functions and decorations fields as valid, those two
    // fields, then input mode and status left at 0.
    const std::array<std::uint32_t, 5> hints{kHintsFunctions | kHintsDecorations, functions,
                                             decorations, 0, 0};
    // Replace mode overwrites the hints Qt wrote; the atom serves as the property's type too, in
    // 32-bit format.
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE,
                        static_cast<xcb_window_t>(window->winId()), atom, atom, 32,
                        static_cast<std::uint32_t>(hints.size()), hints.data());
    // Flushing sends the property now instead of with Qt's next request.
    xcb_flush(connection);
}
#else
void writeMotifHints(QWidget*) {}
#endif

// Writes the hints when the native window is made (Qt has just written its own) and before the
// window is shown.
class HintKeeper : public QObject {
public:
    // With the window as its parent, the keeper is destroyed along with the window.
    explicit HintKeeper(QWidget* window) : QObject(window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WinIdChange || event->type() == QEvent::Show)
            writeMotifHints(static_cast<QWidget*>(watched));
        // Passes the base filter's answer on, so the event still reaches the window.
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void fixWindowSize(QWidget* window, QSize size) {
    window->setFixedSize(size);
    new HintKeeper(window);
    // A window with no native window yet gets its hints later, from the keeper on WinIdChange or
    // Show.
    if (window->testAttribute(Qt::WA_WState_Created))
        writeMotifHints(window);
}

} // namespace tarvinex::ui
