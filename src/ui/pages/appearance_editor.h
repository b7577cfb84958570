#pragma once

#include "model/options.h"

#include <QColor>
#include <string>

class QWidget;

namespace tarvinex::ui {

class AdditionalPage;
class DialogService;
class OptionBinding;

// Page 2's editors: the six colour buttons with one colour dialog, the font dialog and the Sample
// button that shows the menu's normal and mouse-over looks, with the contrast of the two colour
// pairs beside it. It wires its own buttons and follows the colour and font options, so that the
// Sample and the contrast show them whoever changes them.
class AppearanceEditor {
public:
    AppearanceEditor(GeneratorOptions& options, DialogService& dialogs, AdditionalPage& page,
                     QWidget* window, OptionBinding& binding);

    // Colour text to colour: "FFCC99" -> red FF, green CC, blue 99; fewer than six characters
    // give black. Throws Error "'$XY' is not a valid integer value" for a pair that is not hex.
    static QColor HexToColor(const std::string& text);

    // The colour dialog for one colour option. It starts at the colour in the option's field; a
    // field that holds no colour starts it at the colour last chosen (black at first).
    void BTNBgNormalClick(Opt colour);
    void BTNSelectFontClick();
    void UpdatePreview();
    // The contrast line: the ratio of each pair and what a ratio below 4.5:1 means. Never fails:
    // a colour text that is not a colour shows no ratio.
    void UpdateContrast();
    void PreviewButtonMouseDown();
    void PreviewButtonMouseUp();
    // Page 2 shown.
    void Sheet2Show();

private:
    template <class F>
    void handle(F&& handler);
    void paintSample(Opt background, Opt font, bool withName);

    GeneratorOptions& m_options;
    DialogService& m_dialogs;
    AdditionalPage& m_page;
    QWidget* m_window;
    QColor m_lastColour = Qt::black; // the last choice in the colour dialog
};

} // namespace tarvinex::ui
