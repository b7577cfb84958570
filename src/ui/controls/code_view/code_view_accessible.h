#pragma once

#include <QtGlobal>
#include <cstddef>
#include <string_view>

class QAccessibleInterface;
class QObject;
class QString;

namespace tarvinex::ui {

class CodeView;

// The code view to assistive tools: its text, caret and selection in UTF-16 offsets into
// CodeView::toPlainText(), characters, words and lines around an offset, and edits through the
// editable-text interface.
QAccessibleInterface* codeViewAccessibleFactory(const QString& key, QObject* object);

// Updates for assistive tools, as QPlainTextEdit sends them; nothing while none listens.
// A new text in place of one of `oldLength` UTF-16 units.
void announceNewText(CodeView* view, qsizetype oldLength);
// An edit at byte `at` of the text (its changes' line ends CR LF).
void announceEdit(CodeView* view, std::size_t at, std::string_view removed,
                  std::string_view inserted);
// The caret or the selection moved from where they were.
void announceCaret(CodeView* view, std::size_t oldCursor, std::size_t oldAnchor);

} // namespace tarvinex::ui
