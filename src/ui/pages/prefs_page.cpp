/*
 * Builds the preferences page at fixed coordinates through the FormBuilder: the page frame and its
 * help button, an About group, the auto-load and auto-save session flags, the generic options and
 * the project and settings push buttons. Controls bound to an Opt get that key in their builder
 * call and need no member. The push buttons and the version label are kept in members, so other
 * code can connect to them once the constructor has run. All the work happens in the constructor,
 * which calls the local address helper for the two web addresses.
 */
#include "ui/pages/prefs_page.h"

#include "ui/common/form_builder.h"
#include "ui/common/page_frame.h"
#include "ui/common/pictures.h"
#include "ui/controls/auto_size_label.h"
#include "ui/controls/url_label.h"
#include "ui/controls/version_label.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>

namespace tarvinex::ui {

namespace {

// A web address of the About panel: active, it shows the window font in blue and underlined;
// passive, the window font in the window-text colour.
TURLLabel* address(QWidget* parent, const QString& name, const QString& url, int right, int top) {
    auto* l = new TURLLabel(parent);
    l->setObjectName(name);
    l->setUrl(url);
    // The link font is a copy of the window font with underline added, so the passive font set
    // below stays without it.
    QFont link = windowFont();
    link.setUnderline(true);
    l->setLinkFont(link);
    l->setLinkColor(Qt::blue);
    l->setPassiveFont(windowFont());
    l->setPassiveColor(QGuiApplication::palette().color(QPalette::WindowText));
    l->setLabelType(TURLLabel::Auto);
    // 631 is 10 pixels inside the About group's width of 641; the version label and both addresses
    // use the same 631.
    l->placeRight(right, top);
    return l;
}

} // namespace

PrefsPage::PrefsPage(FormBuilder& b, QWidget* page) {
    // The PageFrame is a temporary: only its help button pointer is kept past this statement.
    m_helpButton =
        PageFrame(b, page, Page::Prefs, QStringLiteral("Application Preferences")).helpButton();

    // The rectangle is x, y, width and height: this group ends at 48 + 225 = 273, just above the
    // row of groups that starts at 280.
    QGroupBox* about = b.group(page, QStringLiteral("AboutGroup"),
                               QStringLiteral(" About Tarvinex "), {56, 48, 641, 225});
    auto* banner = new QLabel(about);
    banner->setGeometry(16, 16, 604, 99);
    // The banner picture is asked for at the label's own 604 x 99 size.
    banner->setPixmap(pictures::aboutBanner(604, 99));
    m_versionLabel = new TVersionLabel(about);
    m_versionLabel->setObjectName(QStringLiteral("VersionLabel1"));
    m_versionLabel->setInfoPrefix(QStringLiteral("File build:"));
    m_versionLabel->placeRight(631, 118);
    // The three notes are placed by the loop below, one line each.
    const QString notes[] = {
        QStringLiteral(
            "Tarvinex writes the HTML that places the apPopupMenu applet, a menu bar with "
            "drop-down submenus, on your web pages."),
        QStringLiteral("Free for private and commercial sites; it comes without any warranty."),
        QStringLiteral("News, updates and the help pages are on my web site:"),
    };
    // Each note sits 16 pixels below the last: tops 136, 152 and 168, named AboutNote1 to
    // AboutNote3. The first address follows at 168 + 16 = 184.
    for (int i = 0; i < 3; ++i)
        b.label(about, notes[i], {8, 136 + i * 16, 600, 13})
            ->setObjectName(QStringLiteral("AboutNote%1").arg(i + 1));
    TURLLabel* home = address(about, QStringLiteral("UrlLabel1"),
                              QStringLiteral("https://www.kelvaro.net/tarvinex/"), 631, 184);
    b.hint(home, QStringLiteral("Visit my homepage ..."), true);
    // The credit ends at x = 541, so it shares the row at y = 200 with the second address, whose
    // right edge is at 631.
    auto* credit = new AutoSizeLabel(about);
    credit->setObjectName(QStringLiteral("AppletCredit"));
    credit->setText(
        QStringLiteral("The apPopupMenu Java applet is the work of Hendrik Solvang, see"));
    credit->placeRight(541, 200);
    // The returned label is not kept; its parent group owns it.
    address(about, QStringLiteral("URLLabel2"), QStringLiteral("www.solvang.net"), 631, 200);

    QGroupBox* load = b.group(page, QStringLiteral("AutoLoadGroup"),
                              QStringLiteral(" Auto load at Startup "), {56, 280, 209, 81});
    // Both the load and save groups show the same visible texts, so each accessible name adds the
    // group's action to tell the four check boxes apart.
    b.checkBox(load, Opt::AutoLoadSettings, QStringLiteral("Settings (menu type, etc.)"),
               {16, 24, 185, 17}, QStringLiteral("Load previous session settings on startup"))
        ->setAccessibleName(QStringLiteral("Auto load settings (menu type, etc.)"));
    b.checkBox(load, Opt::AutoLoadProject, QStringLiteral("Project (current)"), {16, 48, 185, 17},
               QStringLiteral("Load previous session project automatically on startup"))
        ->setAccessibleName(QStringLiteral("Auto load project (current)"));

    // The three groups of this row start at x = 56, 272 and 496, each 7 pixels after the one
    // before: 56 + 209 = 265 and 272 + 217 = 489.
    QGroupBox* save = b.group(page, QStringLiteral("AutoSaveGroup"), QStringLiteral(" Auto save "),
                              {272, 280, 217, 81});
    b.checkBox(save, Opt::AutoSaveSettings, QStringLiteral("Settings (menu type, etc.)"),
               {16, 24, 190, 17},
               QStringLiteral("Automatically save session settings on application exit"))
        ->setAccessibleName(QStringLiteral("Auto save settings (menu type, etc.)"));
    b.checkBox(save, Opt::AutoSaveProject, QStringLiteral("Project (current)"), {16, 48, 190, 17},
               QStringLiteral("Auto save project at application exit"))
        ->setAccessibleName(QStringLiteral("Auto save project (current)"));

    // This group is 193 pixels tall, so it reaches down to 473, alongside both lower groups, which
    // end at 368 + 105 = 473.
    QGroupBox* generic = b.group(page, QStringLiteral("GenericGroup"), QStringLiteral(" Generic "),
                                 {496, 280, 201, 193});
    b.checkBox(generic, Opt::EnableHints, QStringLiteral("Enable hints"), {16, 24, 170, 17},
               QStringLiteral("Show hints"));
    // This label is a caption for the two radio buttons below; their accessible names repeat it
    // because the label is not attached to them.
    b.label(generic, QStringLiteral("Default Preview"), {16, 56, 170, 17});
    b.radio(generic, Opt::DefLang1, QStringLiteral("Language 1"), {32, 76, 150, 17})
        ->setAccessibleName(QStringLiteral("Default Preview: Language 1"));
    b.radio(generic, Opt::DefLang2, QStringLiteral("Language 2"), {32, 98, 150, 17})
        ->setAccessibleName(QStringLiteral("Default Preview: Language 2"));
    // The no-nag check box is kept only so that the hint below can be attached to it.
    QCheckBox* noNag =
        b.checkBox(generic, Opt::NoNag, QStringLiteral("No nagging mode"), {16, 136, 170, 17});
    b.hint(noNag,
           QStringLiteral("You will not be asked confirmation questions any more when you enable "
                          "this ..."),
           true);

    QGroupBox* files = b.group(page, QStringLiteral("FileGroup"), QStringLiteral(" File handling "),
                               {56, 368, 257, 105});
    // The mnemonics on this page's push buttons are all distinct: L, S, O and A here, N and D in
    // the Reset / New group.
    m_loadProjectButton =
        b.pushButton(files, QStringLiteral("Button1"), QStringLiteral("&Load project"),
                     {24, 28, 81, 25}, QStringLiteral("Load project from disk"));
    m_saveProjectButton =
        b.pushButton(files, QStringLiteral("Button2"), QStringLiteral("&Save Project"),
                     {24, 62, 81, 25}, QStringLiteral("Save project to disk"));
    m_loadSettingsButton =
        b.pushButton(files, QStringLiteral("LoadSettingsButton"), QStringLiteral("L&oad Settings"),
                     {144, 28, 89, 25}, QStringLiteral("Load settings from disk"));
    m_saveSettingsButton =
        b.pushButton(files, QStringLiteral("SaveSettingsButton"), QStringLiteral("S&ave Settings"),
                     {144, 62, 89, 25}, QStringLiteral("Save settings to disk"));

    QGroupBox* reset = b.group(page, QStringLiteral("NewGroup"), QStringLiteral(" Reset / New "),
                               {320, 368, 169, 105});
    m_newProjectButton =
        b.pushButton(reset, QStringLiteral("NewProjectButton"), QStringLiteral("&New Project"),
                     {24, 28, 121, 25}, QStringLiteral("Start new project"));
    m_defaultButton =
        b.pushButton(reset, QStringLiteral("DefaultButton"), QStringLiteral("&Default Settings"),
                     {24, 62, 121, 25}, QStringLiteral("Reset settings to default"));
}

} // namespace tarvinex::ui
