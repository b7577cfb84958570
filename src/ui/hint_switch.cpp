/*
 * The hint always becomes the accessible description. The tooltip shows it only while the switch
 * is on, or always for entries added as always shown.
 */
#include "ui/hint_switch.h"

namespace tarvinex::ui {

void HintSwitch::add(QWidget* widget, const QString& hint, bool alwaysShown) {
    widget->setAccessibleDescription(hint);
    widget->setToolTip(alwaysShown || m_on ? hint : QString());
    m_entries.push_back({widget, hint, alwaysShown});
}

void HintSwitch::setOn(bool on) {
    m_on = on;
    for (const Entry& e : m_entries) {
        if (e.widget && !e.alwaysShown)
            e.widget->setToolTip(on ? e.hint : QString());
    }
}

} // namespace tarvinex::ui
