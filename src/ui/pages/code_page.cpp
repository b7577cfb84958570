/*
 * Builds page 5 with the FormBuilder and keeps the widgets that CodeActions connects to. These are
 * one frame per language holding an apPopup button and a save button, three option check boxes,
 * the CodeView memo and the Publish button. The buttons are stored by language number minus one,
 * the index the header's getters read back.
 */
#include "ui/pages/code_page.h"

#include "ui/common/form_builder.h"
#include "ui/common/page_frame.h"
#include "ui/common/pictures.h"
#include "ui/controls/code_view/code_view.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace tarvinex::ui {

CodePage::CodePage(FormBuilder& b, QWidget* page) {
    m_helpButton =
        PageFrame(b, page, Page::Code, QStringLiteral("Generate HTML code")).helpButton();

    QGroupBox* group = b.group(page, QStringLiteral("GroupBox17"), QStringLiteral(" Generate "),
                               {56, 48, 641, 425});
    const QString saveHint = QStringLiteral("Save file for external menufile use to txt file");
    // The first language's frame sits at x 8 and any other at 208. Frames are 185 wide, so the
    // second one starts 15 px after the first ends at 193.
    for (const Language language : kLanguages) {
        const bool first = language == Language::First;
        auto* frame = new QFrame(group);
        frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        frame->setGeometry(first ? 8 : 208, 19, 185, 35);
        const QString name = QStringLiteral("Language %1").arg(languageNumber(language));
        b.label(frame, name + QStringLiteral("\nHTML"), {6, 2, 60, 31});
        QPushButton* generate =
            b.pushButton(frame, first ? QStringLiteral("Generate") : QStringLiteral("Generate2"),
                         QStringLiteral("apPopup"), {68, 5, 75, 25});
        generate->setAccessibleName(QStringLiteral("apPopup ") + name);
        QToolButton* save = b.toolButton(
            frame, first ? QStringLiteral("SaveCode1Button") : QStringLiteral("SaveCode2Button"),
            {150, 5, 28, 25}, pictures::saveFile(), {},
            QStringLiteral("Save menu items file ") + name, saveHint, true);
        // The arrays hold two slots, so this indexing holds only for language numbers 1 and 2.
        m_generate[languageNumber(language) - 1] = generate;
        m_saveCode[languageNumber(language) - 1] = save;
    }
    // The check boxes start at x 410, right of the second frame's end at 393, and step down 18 px
    // each.
    b.checkBox(group, Opt::IncludeBasicHTML, QStringLiteral("Include HTML basics"),
               {410, 19, 150, 17}, QStringLiteral("Include standard tags like <HTML> and <BODY>"));
    b.checkBox(group, Opt::IncludeMenuScript,
               QStringLiteral("Add menu script for today's browsers"), {410, 37, 225, 17},
               QStringLiteral("Add a line that loads apmenu.js, which shows the menu in browsers "
                              "without Java (save apmenu.js next to the page)"));
    b.checkBox(group, Opt::IncludePlainLinks,
               QStringLiteral("Add plain links for readers without scripts"), {410, 55, 225, 17},
               QStringLiteral("Write the menu as a list of links inside the applet tag: browsers "
                              "without the menu script, text browsers and search engines show "
                              "it, and the script puts its menu bar in its place"));

    // Lines are not wrapped: a long one scrolls sideways. Tab moves the focus on.
    m_sourceText = new CodeView(group);
    m_sourceText->setObjectName(QStringLiteral("SourceText"));
    // The memo starts at y 74, below the frames (which end at 54) and the last check box (which
    // ends at 72).
    m_sourceText->setGeometry(8, 74, 625, 311);
    m_sourceText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_sourceText->setAccessibleName(QStringLiteral("Generated code"));

    // Sits below the memo, which ends at y 385 (74 + 311).
    m_publish = b.pushButton(group, QStringLiteral("PublishButton"),
                             QStringLiteral("Publish to Site..."), {8, 392, 121, 25},
                             QStringLiteral("Put the menu into every page of a site's folder that "
                                            "holds the menu applet, each page's links made right "
                                            "for its folder"));
}

} // namespace tarvinex::ui
