#include "ui/common/hint_switch.h"

#include <QTextDocument>

namespace tarvinex::ui {

QString plainTooltip(const QString& hint) {
    // A tooltip that looks like markup is shown as markup; a hint is always plain text.
    if (!Qt::mightBeRichText(hint))
        return hint;
    return QStringLiteral("<p style='white-space:pre'>") + hint.toHtmlEscaped() +
           QStringLiteral("</p>");
}

void HintSwitch::add(QWidget* widget, const QString& hint, bool alwaysShown) {
    widget->setAccessibleDescription(hint);
    widget->setToolTip(alwaysShown || m_on ? plainTooltip(hint) : QString());
    m_entries.push_back({widget, hint, alwaysShown});
}

void HintSwitch::setOn(bool on) {
    m_on = on;
    for (const Entry& e : m_entries) {
        if (e.widget && !e.alwaysShown)
            e.widget->setToolTip(on ? plainTooltip(e.hint) : QString());
    }
}

} // namespace tarvinex::ui
