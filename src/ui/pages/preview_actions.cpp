#include "ui/pages/preview_actions.h"

#include "codegen/generator.h"
#include "store/code_files.h"
#include "store/project.h"
#include "ui/pages/code_actions.h"
#include "ui/pages/preview_page.h"
#include "ui/common/qt_text.h"

#include <QFile>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QWebEngineView>

namespace tarvinex::ui {

namespace {

constexpr int kPreviewPage = 5;

QUrl fileAddress(const std::string& path) {
    return QUrl::fromLocalFile(fromLocalPath(path));
}

} // namespace

PreviewActions::PreviewActions(Project& project, CodeActions& code, PreviewPage& page,
                               QTabWidget* pages, std::string dataDir, std::string helpDir)
    : m_project(project), m_code(code), m_page(page), m_pages(pages), m_dataDir(std::move(dataDir)),
      m_helpDir(std::move(helpDir)) {}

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

const char* PreviewActions::helpPageFor(const QObject* sender) {
    static constexpr const char* kPages[][2] = {
        {"HelpButton1", "GeneralSettings.htm"}, {"HelpButton2", "AdditionalSettings.htm"},
        {"HelpButton3", "MenuStructure.htm"},   {"HelpButton4", "Presettings.htm"},
        {"HelpButton5", "CodeGeneration.htm"},  {"HelpButton6", "PreviewMenu.htm"},
        {"HelpButton7", "Preferences.htm"},
    };
    if (sender) {
        for (const auto& [button, page] : kPages) {
            if (sender->objectName() == QLatin1String(button))
                return page;
        }
    }
    return "index.htm";
}

void PreviewActions::HelpButton6Click(QObject* sender) {
    if (m_pages->currentIndex() != kPreviewPage) {
        // Showing the page runs its preview at once, as part of this handler.
        {
            const QSignalBlocker quiet(m_pages);
            m_pages->setCurrentIndex(kPreviewPage);
        }
        PreviewTabSheetShow();
    }
    navigate(fileAddress(m_helpDir + helpPageFor(sender)));
}

} // namespace tarvinex::ui
