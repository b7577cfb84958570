#include "ui/pages/appearance_editor.h"

#include "model/colour.h"
#include "model/contrast.h"
#include "ui/common/dialog_service.h"
#include "ui/common/guarded.h"
#include "ui/common/option_binding.h"
#include "ui/common/page_frame.h"
#include "ui/common/qt_text.h"
#include "ui/controls/sample_button.h"
#include "ui/pages/additional_page.h"

#include <QLabel>
#include <QToolButton>
#include <QWidget>

namespace tarvinex::ui {

AppearanceEditor::AppearanceEditor(GeneratorOptions& options, DialogService& dialogs,
                                   AdditionalPage& page, QWidget* window, OptionBinding& binding)
    : m_options(options), m_dialogs(dialogs), m_page(page), m_window(window) {
    for (const auto& [button, colour] : m_page.colourButtons()) {
        QObject::connect(button, &QToolButton::clicked, m_window,
                         [this, colour = colour] { handle([&] { BTNBgNormalClick(colour); }); });
    }
    QObject::connect(m_page.selectFont(), &QToolButton::clicked, m_window,
                     [this] { handle([this] { BTNSelectFontClick(); }); });
    SampleButton* sample = m_page.sampleButton();
    QObject::connect(sample, &SampleButton::pressed, m_window,
                     [this] { handle([this] { PreviewButtonMouseDown(); }); });
    QObject::connect(sample, &SampleButton::released, m_window,
                     [this] { handle([this] { PreviewButtonMouseUp(); }); });

    // The contrast follows the four text and background colours. It reacts first: a colour the
    // Sample cannot show stops the reactions after the Sample's.
    for (const Opt id : {Opt::BgColor, Opt::BgColorHigh, Opt::FontColor, Opt::FontColorHigh})
        binding.onChange(id, [this] { UpdateContrast(); });
    UpdateContrast();
    // The Sample follows the six colours, the font name and size, and the user's clicks on the
    // bold and italic buttons.
    for (const Opt id :
         {Opt::BgColor, Opt::BgColorHigh, Opt::FontColor, Opt::FontColorHigh, Opt::ShadowColor,
          Opt::ShadowHighColor, Opt::FontName, Opt::FontSize, Opt::BoldButton, Opt::ItalicButton})
        binding.onChange(id, [this] { UpdatePreview(); });
    // A step of the font size spinner paints the Sample just before the step. A colour text the
    // Sample cannot show is reported, and the step still goes ahead.
    binding.onSpinnerChanging(Opt::FontSizeUpdown, [this] { handle([this] { UpdatePreview(); }); });
}

template <class F>
void AppearanceEditor::handle(F&& handler) {
    guarded(m_dialogs, m_window, std::forward<F>(handler));
}

QColor AppearanceEditor::HexToColor(const std::string& text) {
    const std::uint32_t value = hexToColor(text);
    return QColor(redOf(value), greenOf(value), blueOf(value));
}

void AppearanceEditor::paintSample(Opt background, Opt font, bool withName) {
    // Each part is set as soon as it is known: an error in a later one leaves the earlier ones.
    SampleButton* sample = m_page.sampleButton();
    sample->setBackgroundColor(HexToColor(m_options.text(background)));
    sample->setTextColor(HexToColor(m_options.text(font)));
    m_options.settleSpinner(Opt::FontSizeUpdown);
    sample->setPointSize(m_options.position(Opt::FontSizeUpdown));
    sample->setBold(m_options.isOn(Opt::BoldButton));
    sample->setItalic(m_options.isOn(Opt::ItalicButton));
    if (withName)
        sample->setFamily(toQt(m_options.text(Opt::FontName)));
}

void AppearanceEditor::UpdatePreview() {
    paintSample(Opt::BgColor, Opt::FontColor, true);
}

void AppearanceEditor::UpdateContrast() {
    const MenuContrast contrast = menuContrast(m_options);
    QString text = toQt(contrastSummary(contrast));
    if (const std::string warning = contrastWarning(contrast); !warning.empty())
        text += QLatin1Char('\n') + toQt(warning);
    m_page.contrastLabel()->setText(text);
}

void AppearanceEditor::PreviewButtonMouseDown() {
    paintSample(Opt::BgColorHigh, Opt::FontColorHigh, false);
}

void AppearanceEditor::PreviewButtonMouseUp() {
    UpdatePreview();
}

void AppearanceEditor::Sheet2Show() {
    UpdatePreview();
}

void AppearanceEditor::BTNBgNormalClick(Opt colour) {
    QColor start = m_lastColour;
    if (const std::optional<std::uint32_t> value = readColourText(m_options.text(colour)))
        start = QColor(redOf(*value), greenOf(*value), blueOf(*value));
    const std::optional<QColor> chosen = m_dialogs.chooseColor(m_window, start);
    if (!chosen)
        return;
    m_lastColour = *chosen;
    m_options.setText(colour,
                      colorToHex(colorValue(chosen->red(), chosen->green(), chosen->blue())));
    UpdatePreview();
}

void AppearanceEditor::BTNSelectFontClick() {
    QFont font(windowFont());
    font.setFamilies({toQt(m_options.text(Opt::FontName))});
    m_options.settleSpinner(Opt::FontSizeUpdown);
    const int size = m_options.position(Opt::FontSizeUpdown);
    if (size > 0)
        font.setPointSize(size);
    font.setBold(m_options.isOn(Opt::BoldButton));
    font.setItalic(m_options.isOn(Opt::ItalicButton));
    if (const std::optional<QFont> chosen = m_dialogs.chooseFont(m_window, font)) {
        int points = chosen->pointSize();
        if (points < 0) // a size given in pixels
            points = qRound(chosen->pixelSize() * 72.0 / m_window->logicalDpiY());
        m_options.setPosition(Opt::FontSizeUpdown, points);
        m_options.setText(Opt::FontName, chosen->family().toStdString());
        m_options.setOn(Opt::BoldButton, chosen->bold());
        m_options.setOn(Opt::ItalicButton, chosen->italic());
    }
    UpdatePreview();
}

} // namespace tarvinex::ui
