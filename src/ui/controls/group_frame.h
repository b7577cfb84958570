#pragma once

#include <QGroupBox>

namespace tarvinex::ui {

// A group box drawn the classic way: an etched frame whose top line runs through the middle of
// the caption, so that the whole height below the caption line is the group's own.
class GroupFrame : public QGroupBox {
    Q_OBJECT

public:
    explicit GroupFrame(const QString& caption, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tarvinex::ui
