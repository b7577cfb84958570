/*
 * Lays out the presettings page from three small tables: the HTML fragments, with their memos and
 * load buttons, the image and sound path groups, and the applet tag fields. Each table row becomes
 * a label and its control in a loop, so a new row needs only a table entry. The default-target
 * combo box is placed inside the first iteration of the fragment loop. The three load buttons and
 * the CodeBase field are stored in members for PresettingsActions, which connects and toggles
 * them.
 */
#include "ui/pages/presettings_page.h"

#include "ui/common/form_builder.h"
#include "ui/common/page_frame.h"
#include "ui/common/pictures.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

namespace tarvinex::ui {

PresettingsPage::PresettingsPage(FormBuilder& b, QWidget* page) {
    m_helpButton = PageFrame(b, page, Page::Presettings,
                             QStringLiteral("Code generation preset default values"))
                       .helpButton();

    QGroupBox* html = b.group(page, QStringLiteral("HTMLGroup"), QStringLiteral(" HTML Basics "),
                              {56, 48, 641, 257});
    // Every memo starts at x = 120. Labels take kMemoX - 12 = 108 pixels from x = 8, and each load
    // button sits at x = 94 with width 23, so it ends at 117, 3 pixels before its memo.
    constexpr int kMemoX = 120;
    struct Fragment {
        Opt memo;
        const char* label;
        const char* button;
        const char* memoHint;
        const char* buttonHint;
        QRect place;
    };
    // The first memo is only 361 wide (it ends at 481), which leaves room at x = 496 for the
    // default-target list. The other two reach 625 and take the full width.
    const Fragment fragments[] = {
        {Opt::PreAppletLines,
         "Pre applet lines",
         "LoadPreApplet",
         "Enter the HTML tags that should be placed before the applet code ...",
         "Load the pre-applet lines from disk",
         {kMemoX, 20, 361, 65}},
        {Opt::ParamLines,
         "Extra <PARAM> lines",
         "LoadParams",
         "Enter additional <PARAM> tags that should be placed within the applet's param lines "
         "(ie. Javascript assignments)",
         "Load the applet <PARAM> lines from disk",
         {kMemoX, 92, 505, 65}},
        {Opt::PostAppletLines,
         "Post applet lines",
         "LoadPostApplet",
         "Enter the HTML tags that should be placed after the applet code ...",
         "Load the post-applet lines from disk",
         {kMemoX, 164, 505, 81}},
    };
    // The order of these pointers must match the order of the fragments table: iteration i writes
    // the button of fragments[i] into *buttons[i].
    QToolButton** buttons[] = {&m_loadPreApplet, &m_loadParams, &m_loadPostApplet};
    for (int i = 0; i < 3; ++i) {
        const Fragment& f = fragments[i];
        const QString label = QString::fromLatin1(f.label);
        QPlainTextEdit* memo = b.memo(html, f.memo, f.place, {}, QString::fromLatin1(f.memoHint));
        // The label's top matches its memo's top, and the memo is passed as the label's last
        // argument.
        b.label(html, label, {8, f.place.top(), kMemoX - 12, 17}, Qt::AlignLeft | Qt::AlignVCenter,
                memo);
        // Just left of the memo's lower end; Tab goes from the memo to its button.
        *buttons[i] = b.toolButton(
            html, QString::fromLatin1(f.button), {kMemoX - 26, f.place.bottom() - 21, 23, 22},
            pictures::openFile(), {}, QStringLiteral("Load ") + label.toLower(),
            QString::fromLatin1(f.buttonHint));
        // Created inside the first iteration, after the first memo and its button and before the
        // second memo.
        if (i == 0) {
            QComboBox* target = b.list(html, Opt::DefaultTarget, {496, 40, 121, 21}, {},
                                       QStringLiteral("Default hyperlink target ..."));
            b.label(html, QStringLiteral("Default Hyperlink Target"), {496, 20, 140, 17},
                    Qt::AlignLeft | Qt::AlignVCenter, target);
            // lineEdit() is used without a null check, so the builder's list must give an editable
            // combo box; its line edit then shares the combo box's accessible name.
            target->lineEdit()->setAccessibleName(target->accessibleName());
        }
    }

    struct PathGroup {
        const char* name;
        const char* caption;
        Opt file, filePath, thisPath, path;
        const char* pathName;
        int top;
    };
    // The two groups are 80 pixels apart (tops 312 and 392), each 73 tall, leaving 7 pixels
    // between them.
    const PathGroup groups[] = {
        {"ImageGroup", " Image-files basics ", Opt::IMGUseFile, Opt::IMGUseFilePath,
         Opt::IMGUseThisPath, Opt::DefaultIMGpath, "Default image path", 312},
        {"SoundFileGroup", " Sound-file basics ", Opt::SNDUseFile, Opt::SNDUseFilePath,
         Opt::SNDUseThisPath, Opt::DefaultSNDpath, "Default sound path", 392},
    };
    // The three radio buttons of a group are siblings in the same box, so Qt's auto-exclusive
    // radio buttons let only one mode per group be on.
    for (const PathGroup& g : groups) {
        QGroupBox* box = b.group(page, QString::fromLatin1(g.name), QString::fromLatin1(g.caption),
                                 {56, g.top, 353, 73});
        b.radio(box, g.file, QStringLiteral("Use filenames only"), {16, 22, 150, 17});
        b.radio(box, g.filePath, QStringLiteral("Use full path/filename"), {176, 22, 160, 17});
        b.radio(box, g.thisPath, QStringLiteral("Use this default path:"), {16, 46, 150, 17});
        b.edit(box, g.path, {176, 44, 121, 21}, QString::fromLatin1(g.pathName));
    }

    QGroupBox* applet = b.group(page, QStringLiteral("AppletCodeGroup"),
                                QStringLiteral(" Applet code "), {416, 312, 281, 153});
    b.checkBox(applet, Opt::MayScript, QStringLiteral("MayScript - Allow applet to use JavaScript"),
               {16, 18, 260, 17}, QStringLiteral("Allows the applet to use JavaScript"));
    struct Field {
        Opt id;
        const char* label;
        int top;
    };
    const Field fields[] = {
        {Opt::AppletCode, "Code", 38},
        {Opt::AppletArchive, "Archive", 60},
        {Opt::AppletName, "AppletName", 82},
    };
    // Each row puts its label at x = 16 and its field at x = 96, both at the row's top: 38, 60 and
    // 82, 22 pixels apart.
    for (const Field& f : fields) {
        QLineEdit* e = b.edit(applet, f.id, {96, f.top, 169, 21}, {});
        b.label(applet, QString::fromLatin1(f.label), {16, f.top, 76, 21},
                Qt::AlignLeft | Qt::AlignVCenter, e);
    }
    b.checkBox(applet, Opt::UseCodebase, QStringLiteral("Use Codebase tag"), {16, 106, 200, 17});
    // The CodeBase field is kept in a member so PresettingsActions can enable it and recolour it
    // as Use Codebase changes.
    QLineEdit* codebase = m_appletCodebase =
        b.edit(applet, Opt::AppletCodebase, {96, 126, 169, 21}, {});
    b.label(applet, QStringLiteral("CodeBase"), {16, 126, 76, 21}, Qt::AlignLeft | Qt::AlignVCenter,
            codebase);
}

} // namespace tarvinex::ui
