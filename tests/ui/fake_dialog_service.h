#pragma once

#include "ui/common/dialog_service.h"

#include <QStringList>
#include <deque>
#include <optional>
#include <vector>

// The dialog seam for widget tests: each dialog takes the next scripted answer of its kind and
// records what it was shown. A dialog with no answer left counts as unexpected and is cancelled.
// A test's cleanup checks faults(): a dialog nobody scripted, and an answer no dialog took (the
// dialog the test meant to answer never opened), both fail it.
class FakeDialogService : public tarvinex::ui::DialogService {
public:
    struct Message {
        Icon icon;
        QString title;
        QString text;
        QMessageBox::StandardButtons buttons = QMessageBox::Ok; // what a question offered
    };

    // Scripted answers: a file name (nullopt: cancel), a colour, a font, a button.
    std::deque<std::optional<QString>> files;
    std::deque<std::optional<QColor>> colours;
    std::deque<std::optional<QFont>> fonts;
    std::deque<QMessageBox::StandardButton> answers;

    // What the dialogs were shown.
    std::vector<Message> messages;
    std::vector<tarvinex::ui::FileDialogState> fileDialogs; // state as each dialog opened
    std::vector<QColor> colourStarts;
    std::vector<QFont> fontStarts;
    QStringList unexpected;

    // The unexpected dialogs and the scripted answers left over, one line each.
    QStringList faults() const {
        QStringList out = unexpected;
        for (const auto& file : files)
            out << QStringLiteral("file dialog never opened for: ") +
                       (file ? *file : QStringLiteral("(cancel)"));
        for (const auto& colour : colours)
            out << QStringLiteral("colour dialog never opened for: ") +
                       (colour ? colour->name() : QStringLiteral("(cancel)"));
        for (const auto& font : fonts)
            out << QStringLiteral("font dialog never opened for: ") +
                       (font ? font->family() : QStringLiteral("(cancel)"));
        for (const auto answer : answers)
            out << QStringLiteral("question never asked for answer: %1").arg(int(answer));
        return out;
    }

    void showMessage(QWidget*, Icon icon, const QString& title, const QString& text) override {
        messages.push_back({icon, title, text});
    }

    QMessageBox::StandardButton ask(QWidget*, Icon icon, const QString& title, const QString& text,
                                    QMessageBox::StandardButtons buttons) override {
        messages.push_back({icon, title, text, buttons});
        if (answers.empty()) {
            unexpected << QStringLiteral("question: ") + text;
            return QMessageBox::Cancel;
        }
        const auto answer = answers.front();
        answers.pop_front();
        return answer;
    }

    bool runFileDialog(QWidget*, tarvinex::ui::FileDialogState& dialog) override {
        fileDialogs.push_back(dialog);
        if (files.empty()) {
            unexpected << QStringLiteral("file dialog: ") + dialog.title;
            return false;
        }
        const std::optional<QString> answer = files.front();
        files.pop_front();
        if (!answer)
            return false;
        dialog.fileName = *answer;
        return true;
    }

    std::optional<QColor> chooseColor(QWidget*, const QColor& initial) override {
        colourStarts.push_back(initial);
        if (colours.empty()) {
            unexpected << QStringLiteral("colour dialog");
            return std::nullopt;
        }
        const auto answer = colours.front();
        colours.pop_front();
        return answer;
    }

    std::optional<QFont> chooseFont(QWidget*, const QFont& initial) override {
        fontStarts.push_back(initial);
        if (fonts.empty()) {
            unexpected << QStringLiteral("font dialog");
            return std::nullopt;
        }
        const auto answer = fonts.front();
        fonts.pop_front();
        return answer;
    }
};
