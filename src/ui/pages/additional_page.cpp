/*
 * Lays out page 2 with the FormBuilder: the colour grid with its six selector buttons, the Sample
 * button with the contrast label, the font group and the status bar group. Option controls are
 * made by builder calls keyed by Opt. The page keeps only the buttons and labels whose handlers
 * and updates are connected elsewhere, and it records each colour button together with the option
 * it sets. Every position is a fixed pixel rectangle inside its group box.
 */
#include "ui/pages/additional_page.h"

#include "model/contrast.h"
#include "ui/common/form_builder.h"
#include "ui/common/page_frame.h"
#include "ui/common/pictures.h"
#include "ui/common/qt_text.h"
#include "ui/controls/sample_button.h"
#include "ui/controls/spin_edit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace tarvinex::ui {

AdditionalPage::AdditionalPage(FormBuilder& b, QWidget* page) {
    // The frame places the page title and the help button; only the button is kept.
    m_helpButton =
        PageFrame(b, page, Page::Additional,
                  QStringLiteral("Menu Appearance - Additional Settings"), {240, 8, 445, 24})
            .helpButton();

    // The colour grid: rows Background, Font, Shadow; columns Normal and on MouseOver.
    QGroupBox* colours = b.group(page, QStringLiteral("ColorsGroup"),
                                 QStringLiteral(" Menu Button Colors "), {56, 48, 377, 121});
    // These column x positions and the edit width are shared by the headers, edits and buttons.
    // Each colour button sits at edit x + width + 2, which is 179 for Normal and 291 for on
    // MouseOver.
    constexpr int kNormalX = 104;
    constexpr int kHighX = 216;
    constexpr int kEditW = 73;
    // A header is the edit width plus 26 wide, so it spans the 73-pixel edit and its 23-pixel
    // button with 3 pixels to spare.
    b.label(colours, QStringLiteral("Normal"), {kNormalX, 12, kEditW + 26, 14}, Qt::AlignHCenter);
    b.label(colours, QStringLiteral("on MouseOver"), {kHighX, 12, kEditW + 26, 14},
            Qt::AlignHCenter);
    // One grid row holds its caption, its two colour options, the object names of its two selector
    // buttons and the hints of its two edits.
    struct Row {
        const char* caption;
        Opt normal;
        Opt high;
        const char* normalButton;
        const char* highButton;
        const char* normalHint;
        const char* highHint;
    };
    // The row order fixes the order of m_colourButtons. The Shadow edits get empty hints.
    static constexpr Row kRows[] = {
        {"Background", Opt::BgColor, Opt::BgColorHigh, "BTNBgNormal", "BTNBgHigh",
         "Select the normal background color",
         "Select the highlited (on mouseover) background color"},
        {"Font", Opt::FontColor, Opt::FontColorHigh, "BTNFontNormal", "BTNFontHigh",
         "Select the normal font color", "Select the highlited (on mouseover) font color"},
        {"Shadow", Opt::ShadowColor, Opt::ShadowHighColor, "BTNShadowNormal", "BTNShadowHigh", "",
         ""},
    };
    const QString selector = QStringLiteral("Open color selector");
    for (int r = 0; r < 3; ++r) {
        const Row& row = kRows[r];
        // Rows are 23 pixels apart, so y is 26, 49 and 72, which leaves y 96 for the background
        // image line.
        const int y = 26 + r * 23;
        const QString caption = QString::fromLatin1(row.caption);
        b.label(colours, caption, {8, y, 64, 21});
        // Only the Shadow row has a check box. It sits between the caption and the Normal edit,
        // and it gets an accessible name because it has no text of its own.
        if (r == 2)
            b.checkBox(colours, Opt::ShadowCheck, {}, {78, y + 2, 20, 17})
                ->setAccessibleName(QStringLiteral("Shadow"));
        b.edit(colours, row.normal, {kNormalX, y, kEditW, 21}, caption + QStringLiteral(" Normal"),
               QString::fromLatin1(row.normalHint));
        // Slot r*2 holds the Normal button and slot r*2+1 the on MouseOver button. For example,
        // the Font row fills slots 2 and 3, matching the order listed for colourButtons().
        m_colourButtons[static_cast<std::size_t>(r * 2)] = {
            b.toolButton(colours, QString::fromLatin1(row.normalButton),
                         {kNormalX + kEditW + 2, y - 1, 23, 22}, pictures::colourButton(), {},
                         caption + QStringLiteral(" Normal colour"), selector),
            row.normal};
        b.edit(colours, row.high, {kHighX, y, kEditW, 21},
               caption + QStringLiteral(" on MouseOver"), QString::fromLatin1(row.highHint));
        m_colourButtons[static_cast<std::size_t>(r * 2 + 1)] = {
            b.toolButton(colours, QString::fromLatin1(row.highButton),
                         {kHighX + kEditW + 2, y - 1, 23, 22}, pictures::colourButton(), {},
                         caption + QStringLiteral(" on MouseOver colour"), selector),
            row.high};
    }
    // The edit is made before its caption so that the label can be handed the edit as its last
    // argument; the status bar text uses the same order.
    QLineEdit* background = b.edit(colours, Opt::Background, {kNormalX, 96, 201, 21}, {});
    b.label(colours, QStringLiteral("Background Image"), {8, 96, 94, 21},
            Qt::AlignLeft | Qt::AlignVCenter, background);
    m_getBkgImage =
        b.toolButton(colours, QStringLiteral("GetBkgImage"), {307, 95, 23, 22},
                     pictures::openFile(), {}, QStringLiteral("Browse for the background image"));

    QGroupBox* preview = b.group(page, QStringLiteral("PreviewGroup"),
                                 QStringLiteral(" Menu headertext preview "), {448, 48, 241, 121});
    // The Sample is a custom control made directly rather than through the builder. Its pressed
    // and released signals are connected by whatever reads sampleButton().
    m_sample = new SampleButton(preview);
    m_sample->setObjectName(QStringLiteral("PreviewButton"));
    m_sample->setGeometry(60, 18, 121, 25);
    b.hint(m_sample, QStringLiteral("This is what the menu will look on your webpage .... (click "
                                    "to see MouseOver effect)"));
    b.label(preview, QStringLiteral("*click button to see mouseover effect"), {8, 45, 225, 15},
            Qt::AlignRight | Qt::AlignVCenter);
    // The contrast line takes the rest of the group: room for four lines, the most its longest
    // text (a warning about both pairs) needs.
    m_contrast = b.label(preview, {}, {8, 62, 225, 56}, Qt::AlignLeft | Qt::AlignTop);
    m_contrast->setObjectName(QStringLiteral("ContrastLabel"));
    m_contrast->setWordWrap(true);
    // The advice text serves as both the accessible description and the hint. The visible text
    // starts empty and is set from outside this page.
    m_contrast->setAccessibleDescription(toQt(kContrastAdvice));
    b.hint(m_contrast, toQt(kContrastAdvice));

    QGroupBox* font =
        b.group(page, QStringLiteral("FountGroup"), QStringLiteral(" Font "), {56, 184, 633, 97});
    b.edit(font, Opt::FontName, {16, 22, 323, 21}, QStringLiteral("Font name"),
           QStringLiteral("Select Font family name here"));
    m_selectFont = b.toolButton(font, QStringLiteral("BTNSelectFont"), {341, 21, 23, 22},
                                pictures::fontButton(), {}, QStringLiteral("Select font"),
                                QStringLiteral("Open Font dialog for easier selecting a font"));
    b.spin(font, Opt::FontSizeUpdown, {376, 22, 50, 21}, QStringLiteral("Font size"),
           QStringLiteral("Adjust fontsize here"));
    QToolButton* bold = b.toggle(font, Opt::BoldButton, QStringLiteral("B"), {436, 21, 23, 22},
                                 QStringLiteral("Bold"), QStringLiteral("Toggle BOLD"));
    QToolButton* italic = b.toggle(font, Opt::ItalicButton, QStringLiteral("I"), {461, 21, 23, 22},
                                   QStringLiteral("Italic"), QStringLiteral("Toggle ITALIC"));
    QFont boldFont = windowFont();
    boldFont.setPixelSize(13);
    QFont italicFont = boldFont;
    boldFont.setBold(true);
    italicFont.setItalic(true);
    bold->setFont(boldFont);
    italic->setFont(italicFont);
    b.checkBox(font, Opt::SubUsesSame, QStringLiteral("Use system font for menuitems"),
               {16, 50, 240, 17});
    b.label(font,
            QStringLiteral("*note: not all fonts in your system will work properly in a Java "
                           "applet !"),
            {8, 72, 617, 17}, Qt::AlignRight | Qt::AlignVCenter);

    QGroupBox* status = b.group(page, QStringLiteral("StatusbarGroup"),
                                QStringLiteral(" Statusbar-string "), {56, 304, 633, 129});
    QLineEdit* statusText = b.edit(status, Opt::StatusString, {16, 40, 417, 21}, {},
                                   QStringLiteral("Enter text that will appear in the navigators "
                                                  "statusbar"));
    b.label(status,
            QStringLiteral("When mouseover menubutton show this text in the navigator statusbar:"),
            {16, 20, 450, 17}, Qt::AlignLeft | Qt::AlignVCenter, statusText);
    b.label(status, QStringLiteral("Navigator statusbar show, on mouseover of menu-item:"),
            {16, 74, 290, 17});
    b.radio(status, Opt::ShowText, QStringLiteral("Menu-item Text"), {312, 74, 200, 17},
            QStringLiteral("Navigator will show menu text in statusbar"));
    b.radio(status, Opt::ShowLink, QStringLiteral("Menu-item hyperlink"), {312, 96, 200, 17},
            QStringLiteral("Navigator will show menu link in statusbar"));
}

} // namespace tarvinex::ui
