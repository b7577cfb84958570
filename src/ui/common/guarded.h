#pragma once

#include "io/error.h"
#include "ui/common/app_title.h"
#include "ui/common/dialog_service.h"

#include <exception>
#include <utility>

namespace tarvinex::ui {

// The one rule for errors in handlers: an error ends the handler where it stands (no roll-back)
// and is shown in the error box: error icon, the application title as caption, the message with
// its full stop. The program then goes on. Every slot connected to a control runs through this,
// so no exception ever unwinds through Qt's event loop.
template <class F>
void guarded(DialogService& dialogs, QWidget* parent, F&& handler) noexcept {
    QString message;
    try {
        std::forward<F>(handler)();
        return;
    } catch (const std::exception& e) {
        message = QString::fromStdString(errorBoxText(e.what()));
    }
    try {
        dialogs.showMessage(parent, DialogService::Icon::Error, applicationTitle(), message);
    } catch (...) {
        // Nothing is left to report a failing error box with.
    }
}

} // namespace tarvinex::ui
