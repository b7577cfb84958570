#include "ui/pages/preview_actions.h"

#include "codegen/generator.h"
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
    return QUrl::fromLocalFile(fromLocalPath(path));
}

} // namespace

PreviewActions::PreviewActions(Project& project, CodeActions& code, PreviewPage& page,
                               QTabWidget* pages, DialogService& dialogs, QWidget* window,
                               std::string dataDir, std::string helpDir,
                               const std::array<QToolButton*, 7>& helpButtons)
    : m_project(project), m_code(code), m_page(page), m_pages(pages), m_dataDir(std::move(dataDir)),
      m_helpDir(std::move(helpDir)) {
    for (int page = 1; page <= 7; ++page) {
        QObject::connect(helpButtons[static_cast<std::size_t>(page - 1)], &QToolButton::clicked,
                         window, [this, &dialogs, window, page] {
                             guarded(dialogs, window, [&] { HelpButton6Click(page); });
                         });
    }
    // F1 anywhere in the window opens the help page of the page shown, as its help button does.
    auto* helpKey = new QShortcut(QKeySequence(Qt::Key_F1), window);
    helpKey->setContext(Qt::WindowShortcut);
    QObject::connect(helpKey, &QShortcut::activated, window, [this, &dialogs, window] {
        guarded(dialogs, window, [this] { HelpButton6Click(m_pages->currentIndex() + 1); });
    });
}

std::string PreviewActions::previewPath() const {
    return m_dataDir + std::string(kPreviewPageFile);
}

void PreviewActions::navigate(const QUrl& address) {
    m_lastAddress = address;
    m_page.browser()->load(address);
}

void PreviewActions::PreviewTabSheetShow() {
    GeneratorOptions& options = m_project.options();
    // The preview always carries the user's HTML before and after the applet; the check box
    // comes back to its state on every path.
    const bool includeBasics = options.isOn(Opt::IncludeBasicHTML);
    const auto restore = qScopeGuard([&] { options.setOn(Opt::IncludeBasicHTML, includeBasics); });
    options.setOn(Opt::IncludeBasicHTML, true);
    const int language = options.isOn(Opt::DefLang1) ? 1 : 2;
    repairButtonType(options);
    const GeneratedCode code =
        generate(options, m_project.tree(), GenerationMode::FullPage, language);
    m_code.showCode(code);
    writeGeneratedCode(code, previewPath());
    navigate(fileAddress(previewPath()));
}

const char* PreviewActions::helpPageFor(int page) {
    static constexpr const char* kPages[] = {
        "GeneralSettings.htm", "AdditionalSettings.htm", "MenuStructure.htm", "Presettings.htm",
        "CodeGeneration.htm",  "PreviewMenu.htm",        "Preferences.htm",
    };
    return page >= 1 && page <= 7 ? kPages[page - 1] : "index.htm";
}

void PreviewActions::HelpButton6Click(int page) {
    if (m_pages->currentIndex() != kPreviewPage) {
        // Showing the page runs its preview at once, as part of this handler.
        {
            const QSignalBlocker quiet(m_pages);
            m_pages->setCurrentIndex(kPreviewPage);
        }
        PreviewTabSheetShow();
    }
    navigate(fileAddress(m_helpDir + helpPageFor(page)));
}

} // namespace tarvinex::ui
