#pragma once

#include "fake_dialog_service.h"
#include "ui/shell/main_window.h"
#include "ui/shell/program.h"

#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <memory>

// One fresh window per test, answered by a fake dialog service, with a settings store and a
// program folder of its own in a temporary folder.
struct FormFixture {
    FakeDialogService dialogs;
    QTemporaryDir home;
    std::string programDir = home.path().toStdString() + "/";
    tarvinex::SettingsStore store{programDir + "config/settings.reg"};
    std::unique_ptr<tarvinex::ui::Program> program =
        std::make_unique<tarvinex::ui::Program>(dialogs, store, programDir);
    tarvinex::ui::TForm1* form = &program->form();

    template <class T = QWidget>
    T* find(const char* name) const {
        T* w = form->findChild<T*>(QString::fromLatin1(name));
        if (!w)
            qWarning("no control named %s", name);
        return w;
    }
};

// Replaces an edit's text by typing, as a user does: every keystroke is one edit.
inline void typeInto(QLineEdit* edit, const QString& text) {
    edit->selectAll();
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

inline QString qs(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}
