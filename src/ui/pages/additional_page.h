#pragma once

#include "model/options.h"

#include <array>

class QLabel;
class QToolButton;
class QWidget;

namespace tarvinex::ui {

class FormBuilder;
class SampleButton;

// Page 2, "2. Additional settings": the colour grid, the Sample button with the contrast of the
// colours beside it, the font and the status bar text.
class AdditionalPage {
public:
    AdditionalPage(FormBuilder& builder, QWidget* page);

    // A colour selector button and the colour option it sets.
    struct ColourButton {
        QToolButton* button = nullptr;
        Opt colour{};
    };

    QToolButton* helpButton() const { return m_helpButton; }
    // BTNBgNormal, BTNBgHigh, BTNFontNormal, BTNFontHigh, BTNShadowNormal, BTNShadowHigh.
    const std::array<ColourButton, 6>& colourButtons() const { return m_colourButtons; }
    QToolButton* getBkgImage() const { return m_getBkgImage; }
    QToolButton* selectFont() const { return m_selectFont; }
    SampleButton* sampleButton() const { return m_sample; }
    // The contrast of the normal and the highlighted colour pair, under the Sample.
    QLabel* contrastLabel() const { return m_contrast; }

private:
    QToolButton* m_helpButton = nullptr;
    std::array<ColourButton, 6> m_colourButtons{};
    QToolButton* m_getBkgImage = nullptr;
    QToolButton* m_selectFont = nullptr;
    SampleButton* m_sample = nullptr;
    QLabel* m_contrast = nullptr;
};

} // namespace tarvinex::ui
