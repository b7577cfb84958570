#pragma once

#include <QLabel>

namespace tarvinex::ui {

// A one-line plain-text label whose width and height follow its text and font. A right-aligned
// label keeps its right edge where it stands and grows to the left; any other keeps its left edge.
class AutoSizeLabel : public QLabel {
    Q_OBJECT

public:
    explicit AutoSizeLabel(QWidget* parent = nullptr);

    // Places the label with its right edge at `right` (the first pixel beyond the text) and its
    // top at `top`, right-aligned from then on.
    void placeRight(int right, int top);

protected:
    // Sets the text and fits the label to it.
    void setCaption(const QString& text);
    void changeEvent(QEvent* event) override;

private:
    void fit();
};

} // namespace tarvinex::ui
