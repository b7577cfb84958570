/*
 * Connects the presettings page's three load buttons and the Use Codebase option to their
 * handlers. A load button's click runs through handle, which passes the call to guarded with the
 * dialog service and the window; the handler fills one text option from a file picked in the
 * shared open-file dialog. UseCodebaseClick runs once in the constructor and again on every change
 * of the option, so the CodeBase field's enabled state and background match the option from the
 * start.
 */
#include "ui/pages/presettings_actions.h"

#include "store/code_files.h"
#include "ui/common/dialog_service.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/guarded.h"
#include "ui/common/option_binding.h"
#include "ui/common/qt_text.h"
#include "ui/pages/presettings_page.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopeGuard>
#include <QToolButton>

namespace tarvinex::ui {

namespace {

// Set on the shared open dialog only while one loadFragment call runs.
const QString kFragmentFilter =
    QStringLiteral("Text files (*.txt)|*.TXT| HTML files (*.htm; *.html)|*.HTM;*.HTML");

} // namespace

PresettingsActions::PresettingsActions(GeneratorOptions& options, DialogService& dialogs,
                                       PresettingsPage& page, QWidget* window, FileDialogs& files,
                                       OptionBinding& binding)
    : m_options(options), m_dialogs(dialogs), m_page(page), m_window(window), m_files(files) {
    // The inner lambda captures the member function pointer by value. Using m_window as the
    // connection's context ends the connection when the window is destroyed.
    const auto onClick = [this](QToolButton* button, void (PresettingsActions::*handler)()) {
        QObject::connect(button, &QToolButton::clicked, m_window,
                         [this, handler] { handle([&] { (this->*handler)(); }); });
    };
    onClick(m_page.loadPreApplet(), &PresettingsActions::LoadPreAppletClick);
    onClick(m_page.loadParams(), &PresettingsActions::LoadParamsClick);
    onClick(m_page.loadPostApplet(), &PresettingsActions::LoadPostAppletClick);
    binding.onChange(Opt::UseCodebase, [this] { UseCodebaseClick(); });
    // Without this first call the field would keep its built state until the option first changed.
    UseCodebaseClick();
}

template <class F>
void PresettingsActions::handle(F&& handler) {
    guarded(m_dialogs, m_window, std::forward<F>(handler));
}

// A cancelled dialog returns before any option changes. If reading the file throws, the scope
// guard still clears the filter and the error goes on to guarded.
void PresettingsActions::loadFragment(Opt lines) {
    FileDialogState& dialog = m_files.open();
    dialog.filter = kFragmentFilter;
    // The shared open dialog carries no filter of its own between uses, also after a failure.
    const auto clearFilter = qScopeGuard([&dialog] { dialog.filter.clear(); });
    if (!m_dialogs.runFileDialog(m_window, dialog))
        return;
    // The whole option text is replaced by the file's contents; it is not appended to.
    m_options.setText(lines, readFragmentFile(localPath(dialog.fileName)));
}

void PresettingsActions::LoadPreAppletClick() {
    loadFragment(Opt::PreAppletLines);
}

void PresettingsActions::LoadParamsClick() {
    loadFragment(Opt::ParamLines);
}

void PresettingsActions::LoadPostAppletClick() {
    loadFragment(Opt::PostAppletLines);
}

QColor PresettingsActions::windowColour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Base);
}

QColor PresettingsActions::inactiveBorderColour() {
    return QApplication::palette().color(QPalette::Active, QPalette::Window);
}

void PresettingsActions::UseCodebaseClick() {
    QLineEdit* field = m_page.appletCodebase();
    field->setEnabled(m_options.isOn(Opt::UseCodebase));
    // The colour follows the field's state just set: Base for an enabled field, Window for a
    // disabled one, both taken from the Active group.
    const QColor colour = field->isEnabled() ? windowColour() : inactiveBorderColour();
    QPalette p = field->palette();
    // All three colour groups get the same colour, so the background stays the same whether the
    // window is active or inactive and whether the field is enabled or disabled.
    for (const auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, QPalette::Base, colour);
    field->setPalette(p);
}

} // namespace tarvinex::ui
