/*
 * Drives the preview page and every page's help button. PreviewTabSheetShow generates the full
 * page with the user's HTML always included, shows the code, writes it to the preview file and
 * loads that file in the preview browser. A help button or F1 switches to the preview page first
 * if needed, generating the preview there, and then loads the help page of the page asked for into
 * the same browser. navigate records each address it loads, which lastAddress returns.
 */
#include "ui/pages/preview_actions.h"

#include "codegen/generator.h"
#include "model/language.h"
#include "store/code_files.h"
#include "store/project.h"
#include "ui/common/guarded.h"
#include "ui/common/qt_text.h"
#include "ui/pages/code_actions.h"
#include "ui/pages/preview_page.h"

#include <QScopeGuard>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QToolButton>
#include <QWebEngineView>

namespace tarvinex::ui {

namespace {

QUrl fileAddress(const std::string& path) {
    // The path is turned into a file URL, so the browser reads the page from disk.
    return QUrl::fromLocalFile(fromLocalPath(path));
}

} // namespace

PreviewActions::PreviewActions(Project& project, CodeActions& code, PreviewPage& page,
                               QTabWidget* pages, DialogService& dialogs, QWidget* window,
                               std::string dataDir, std::string helpDir,
                               const std::array<QToolButton*, std::size(kPages)>& helpButtons)
    : m_project(project), m_code(code), m_page(page), m_pages(pages), m_dataDir(std::move(dataDir)),
      m_helpDir(std::move(helpDir)) {
    // Each page's help button is found at its page's index in the array. dialogs is captured by
    // reference, so the DialogService must outlive these connections.
    for (const Page page : kPages) {
        QObject::connect(helpButtons[static_cast<std::size_t>(pageIndex(page))],
                         &QToolButton::clicked, window, [this, &dialogs, window, page] {
                             guarded(dialogs, window, [&] { HelpButton6Click(page); });
                         });
    }
    // F1 anywhere in the window opens the help page of the page shown, as its help button does.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), window);
    helpKey->setContext(Qt::WindowShortcut);
    QObject::connect(helpKey, &QShortcut::activated, window, [this, &dialogs, window] {
        // The help page is that of whichever tab is current when F1 is pressed.
        guarded(dialogs, window, [this] { HelpButton6Click(pageAt(m_pages->currentIndex())); });
    });
}

std::string PreviewActions::previewPath() const {
    // dataDir ends in "/", so plain concatenation gives the file's path.
    return m_dataDir + std::string(kPreviewPageFile);
}

void PreviewActions::navigate(const QUrl& address) {
    // Recorded before the load starts, so lastAddress gives the address asked for even while the
    // page is still loading.
    m_lastAddress = address;
    m_page.browser()->load(address);
}

void PreviewActions::PreviewTabSheetShow() {
    GeneratorOptions& options = m_project.options();
    // The preview always carries the user's HTML before and after the applet; the check box
    // comes back to its state on every path.
    const bool includeBasics = options.isOn(Opt::IncludeBasicHTML);
    // The guard restores the user's setting even when generating or writing throws.
    const auto restore = qScopeGuard([&] { options.setOn(Opt::IncludeBasicHTML, includeBasics); });
    options.setOn(Opt::IncludeBasicHTML, true);
    repairButtonType(options);
    const GeneratedCode code = generate(options, m_project.tree(), GenerationMode::FullPage,
                                        languageNumber(previewLanguage(options)));
    // The code page shows the same generated code that is written to the preview file.
    m_code.showCode(code);
    writeGeneratedCode(code, previewPath());
    navigate(fileAddress(previewPath()));
}

const char* PreviewActions::helpPageFor(Page page) {
    switch (page) {
    case Page::Generic:
        return "GeneralSettings.htm";
    case Page::Additional:
        return "AdditionalSettings.htm";
    case Page::Structure:
        return "MenuStructure.htm";
    case Page::Presettings:
        return "Presettings.htm";
    case Page::Code:
        return "CodeGeneration.htm";
    case Page::Preview:
        return "PreviewMenu.htm";
    case Page::Prefs:
        return "Preferences.htm";
    }
    // Reached only for a value outside the listed enumerators, since every listed page returns
    // inside the switch.
    return "index.htm";
}

void PreviewActions::HelpButton6Click(Page page) {
    if (pageAt(m_pages->currentIndex()) != Page::Preview) {
        // Showing the page runs its preview at once, as part of this handler.
        {
            // With the tab widget's signals blocked, currentChanged is not emitted for this
            // switch; the preview is generated by the explicit call below.
            const QSignalBlocker quiet(m_pages);
            m_pages->setCurrentIndex(pageIndex(Page::Preview));
        }
        PreviewTabSheetShow();
    }
    // The help page replaces the preview in the browser; when the preview page was already
    // current, no new preview is generated first.
    navigate(fileAddress(m_helpDir + helpPageFor(page)));
}

} // namespace tarvinex::ui
