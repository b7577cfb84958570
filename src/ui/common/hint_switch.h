#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <vector>

namespace tarvinex::ui {

// The window's one hint switch. Every control registers its hint here; the control shows it as
// its tooltip while the switch is on. A control registered as always shown keeps its tooltip
// whatever the switch says. Controls that never show hints are simply not registered. The hint
// is also the control's accessible description, so screen readers have it either way.
class HintSwitch {
public:
    void add(QWidget* widget, const QString& hint, bool alwaysShown = false);
    void setOn(bool on);
    bool isOn() const { return m_on; }

private:
    struct Entry {
        QPointer<QWidget> widget;
        QString hint;
        bool alwaysShown;
    };
    std::vector<Entry> m_entries;
    bool m_on = false;
};

// The tooltip that shows a hint as the plain text it is ("<HTML>" included).
QString plainTooltip(const QString& hint);

} // namespace tarvinex::ui
