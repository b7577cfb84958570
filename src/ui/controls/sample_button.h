#pragma once

#include <QColor>
#include <QFrame>

namespace tarvinex::ui {

// The Sample button: a raised panel with the caption "Sample" that shows a menu button's look,
// its background colour and its font. Any mouse button pressed on it reports pressed(), its
// release released(); so does Space while it has the focus (Tab reaches it), and the focus
// leaving it while Space is held counts as the release.
class SampleButton : public QFrame {
    Q_OBJECT

public:
    explicit SampleButton(QWidget* parent = nullptr);

    QColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const QColor& colour);
    QColor textColor() const { return m_text; }
    void setTextColor(const QColor& colour);
    // The font size in points as set, 0 included (drawn with the smallest size there is).
    int pointSize() const { return m_pointSize; }
    void setPointSize(int points);
    void setBold(bool bold);
    void setItalic(bool italic);
    void setFamily(const QString& family);

Q_SIGNALS:
    void pressed();
    void released();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    bool m_spaceHeld = false;
    QColor m_background;
    QColor m_text;
    int m_pointSize = 0;
};

} // namespace tarvinex::ui
