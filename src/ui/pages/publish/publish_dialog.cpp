/*
 * Runs the publish dialog: the user picks a site folder, a label language and an optional sitemap
 * base URL, and the dialog plans, checks the links of and writes the site on a BackgroundTask.
 * Each run works on a shared Job holding copies of the options and the tree; the worker fills the
 * job's plan, check or result, and finished passes control by m_stage to planned, checked or
 * written, which fill the plan list, the Links tab and the summary. A whole plan starts a check at
 * once. Publish needs a plan without a result, and typing in the folder field drops the job.
 * updateControls recomputes every control's enabled state after each change.
 */
#include "ui/pages/publish/publish_dialog.h"

#include "io/error.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "publish/link_check.h"
#include "publish/publish.h"
#include "publish/sitemap.h"
#include "store/project.h"
#include "ui/common/app_title.h"
#include "ui/common/background_task.h"
#include "ui/common/dialog_service.h"
#include "ui/common/file_dialogs.h"
#include "ui/common/guarded.h"
#include "ui/common/qt_text.h"
#include "ui/pages/publish/publish_plan_model.h"

#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

namespace tarvinex::ui {

// One plan and its writing, or a check of the links alone. The options and the tree are copies,
// made when the plan or the check starts: the worker reads only these, and the window may go on
// changing its own.
struct PublishDialog::Job {
    // A copy, so the window's later edits never reach a running worker.
    GeneratorOptions options;
    MenuTree tree;
    // The window tree's node of each item of the copy, in tree order: a finding's item as the
    // window knows it.
    std::vector<NodeId> nodes;
    std::string site;
    int language = 1;
    std::string sitemapBase; // as sitemapBaseUrl gives it; empty: no sitemap
    std::optional<SitePlan> plan;
    std::optional<LinkCheck> check;
    std::optional<PublishResult> result;
    std::optional<SitemapResult> sitemap;
    std::string sitemapError;
    // The largest size_t means no page was left; it is set only when a writing is cancelled with a
    // next page.
    std::size_t stoppedAt = static_cast<std::size_t>(-1); // the page a cancelled writing left first
};

namespace {

// The finding a row of the Links list shows, by its number in LinkCheck::findings (on the row's
// first cell; a group's row has none).
constexpr int kFindingRole = Qt::UserRole + 1;

QString pages(std::size_t n) {
    // Gives "1 page" for one and "N pages" otherwise, so each summary gets the right form.
    return n == 1 ? QObject::tr("1 page") : QObject::tr("%1 pages").arg(n);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    // No button becomes the dialog's default, so Enter in a field presses none; the folder field's
    // returnPressed is connected by hand instead.
    b->setAutoDefault(false);
    b->setToolTip(hint);
    b->setAccessibleDescription(hint);
    return b;
}

// What a plan comes to, before anything is written; pagesInSite: as the listing counted them.
QString planSummary(const SitePlan& plan, std::size_t pagesInSite) {
    // A cancelled reading reports how far it got, such as "12 pages of 40 pages", and nothing
    // else.
    if (plan.cancelled())
        return QObject::tr("Reading cancelled after %1 of %2; nothing was written.")
            .arg(pages(plan.pages().size()), pages(pagesInSite));
    const PublishResult planned = plannedResult(plan);
    QString text = toQt(publishSummary(planned, false)) + QLatin1Char('.');
    if (!planned.failed.empty())
        text +=
            QLatin1Char('\n') + QObject::tr("%1 cannot be read or written; see the list for why.")
                                    .arg(pages(planned.failed.size()));
    if (!planned.passedOver.empty())
        text += QLatin1Char('\n') + QObject::tr("%1 passed over: links that lead out of the site.")
                                        .arg(pages(planned.passedOver.size()));
    text += QLatin1Char('\n');
    // The pages that hold the menu: those to update, those already current and those that cannot
    // be written.
    const std::size_t withMenu = plan.count(PageAction::Update) + plan.count(PageAction::Current) +
                                 plan.count(PageAction::CannotWrite);
    // The cases are tried in this order. For example, 0 to update, no script to write, 3 current
    // and 1 that cannot be written gives "Nothing to write that can be written."
    if (plan.count(PageAction::Update) > 0 || plan.script() == ScriptAction::Write)
        text += QObject::tr("Nothing is written until you press Publish.");
    else if (withMenu == 0)
        text += QObject::tr("No page of the folder holds the menu applet: nothing to write.");
    else if (plan.count(PageAction::CannotWrite) > 0)
        text += QObject::tr("Nothing to write that can be written.");
    else
        text += QObject::tr("Nothing to write: every page that holds the menu is current.");
    return text;
}

// What writing a plan came to.
QString resultSummary(const PublishResult& result, std::size_t toWrite) {
    QString text = toQt(publishSummary(result)) + QLatin1Char('.');
    if (result.cancelled)
        text += QLatin1Char('\n') +
                QObject::tr("Publishing cancelled: %1 of %2 written, the others left as they were.")
                    .arg(QString::number(result.updated), pages(toWrite));
    if (result.scriptWritten)
        text += QLatin1Char('\n') + QObject::tr("apmenu.js written.");
    if (!result.failed.empty()) {
        text += QLatin1Char('\n') + QObject::tr("Not written:");
        for (const PageFailure& failure : result.failed)
            text += QLatin1Char('\n') + toQt(failure.path) + QStringLiteral(": ") +
                    toQt(failure.reason);
    }
    return text;
}

// What writing the sitemap came to, a line each, after the pages' summary.
QString sitemapSummary(const std::optional<SitemapResult>& sitemap, const std::string& error) {
    QString text;
    if (sitemap) {
        // An index file reports the number of sitemaps it lists; any other file reports its number
        // of pages.
        for (const SitemapFile& file : sitemap->files)
            text += QLatin1Char('\n') +
                    (file.index
                         ? QObject::tr("%1 written (the index of %2 sitemaps).")
                               .arg(toQt(file.name))
                               .arg(file.urls)
                         : QObject::tr("%1 written (%2).").arg(toQt(file.name), pages(file.urls)));
        // A sitemap result with no files means no page of the site was reached.
        if (sitemap->files.empty())
            text += QLatin1Char('\n') +
                    QObject::tr("The menu reaches no page of the site: no sitemap.");
        for (const std::string& page : sitemap->tooLong)
            text += QLatin1Char('\n') +
                    QObject::tr("Left out of the sitemap, its URL longer than %1 characters: %2")
                        .arg(kSitemapUrlLength)
                        .arg(toQt(page));
    }
    // The error line is added whether or not a result is present.
    if (!error.empty())
        text += QLatin1Char('\n') + QObject::tr("Sitemap not written: %1").arg(toQt(error));
    return text;
}

// The line a check adds to the summary.
QString checkLine(const LinkCheck& check) {
    // A cancelled check reports only that it was cancelled; the findings so far stay in the Links
    // tab.
    if (check.cancelled)
        return QObject::tr(
            "Checking the links cancelled: the Links tab lists the findings so far.");
    QString text = QObject::tr("Links checked: %1").arg(toQt(checkSummary(check)));
    if (!check.findings.empty())
        text += QObject::tr(" (see the Links tab)");
    return text + QLatin1Char('.');
}

// QT_TR_NOOP only marks the text for translation; the caller passes it to tr and then fills %1
// with the count.
const char* groupCaption(FindingKind kind) {
    switch (kind) {
    case FindingKind::Broken:
        return QT_TR_NOOP("Broken (%1)");
    case FindingKind::NotChecked:
        return QT_TR_NOOP("Not checked (%1)");
    case FindingKind::NotInMenu:
        // NotInMenu falls through to the return after the switch, which also serves a value
        // outside the enumerators.
        break;
    }
    return QT_TR_NOOP("Not in the menu (%1)");
}

} // namespace

PublishDialog::PublishDialog(Project& project, DialogService& dialogs, FileDialogs& files,
                             QWidget* parent)
    : QDialog(parent), m_project(project), m_dialogs(dialogs), m_files(files) {
    setObjectName(QStringLiteral("PublishDialog"));
    setAttribute(Qt::WA_WindowPropagation); // the window's font
    setWindowTitle(tr("Publish to Site"));
    build();

    // The task is a child of the dialog; the finished signal's error string is handled inside
    // handle, so a failure in finished is reported by guarded.
    m_task = new BackgroundTask(this);
    connect(m_task, &BackgroundTask::progressed, this, &PublishDialog::progressed);
    connect(m_task, &BackgroundTask::finished, this,
            [this](const QString& error) { handle([&] { finished(error); }); });

    // Runs after build, which fills m_languages; language numbers start at 1, so number - 1 is the
    // slot.
    m_languages[languageNumber(previewLanguage(m_project.options())) - 1]->setChecked(true);
    m_folder->setText(QDir::toNativeSeparators(fromLocalPath(m_project.publishFolder())));
    m_sitemap->setText(toQt(m_project.sitemapBaseUrl()));
    // Sets the first enabled states before any plan is started.
    updateControls();
    // The folder of the last plan is read again at once: the list shows how the site stands now.
    if (!m_folder->text().isEmpty() && QFileInfo(m_folder->text()).isDir())
        handle([this] { startPlan(m_folder->text()); });
}

PublishDialog::~PublishDialog() {
    // The worker reads the job, and the list shows it: both stop before the job goes.
    m_task->stop();
    // The plan model holds a pointer into the job's plan, so it is emptied before the job can go.
    m_model->showPlan(nullptr);
}

void PublishDialog::build() {
    auto* layout = new QVBoxLayout(this);

    // The fields.
    auto* fields = new QFormLayout;
    layout->addLayout(fields);
    m_folder = new QLineEdit(this);
    m_folder->setObjectName(QStringLiteral("PublishFolder"));
    m_folder->setAccessibleName(tr("Site folder"));
    m_folder->setToolTip(tr("The folder that holds the site's pages; every .htm and .html page "
                            "below it that holds the menu applet gets the menu"));
    m_folder->setAccessibleDescription(m_folder->toolTip());
    m_browse =
        button(this, "PublishBrowseButton", tr("&Browse..."), tr("Choose the site's folder"));
    m_browse->setAccessibleName(tr("Browse for the site folder"));
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(m_folder, 1);
    folderRow->addWidget(m_browse);
    auto* folderLabel = new QLabel(tr("Site &folder:"), this);
    folderLabel->setBuddy(m_folder);
    // The label's buddy makes Alt+F move the focus to the folder field.
    fields->addRow(folderLabel, folderRow);

    auto* languageRow = new QHBoxLayout;
    for (const Language language : kLanguages) {
        const int number = languageNumber(language);
        auto* radio = new QRadioButton(tr("Language &%1").arg(number), this);
        radio->setObjectName(QStringLiteral("PublishLanguage%1").arg(number));
        radio->setAccessibleName(tr("Labels in language %1").arg(number));
        languageRow->addWidget(radio);
        m_languages[number - 1] = radio;
    }
    languageRow->addStretch(1);
    auto* languageLabel = new QLabel(tr("Labels:"), this);
    fields->addRow(languageLabel, languageRow);

    m_sitemap = new QLineEdit(this);
    m_sitemap->setObjectName(QStringLiteral("PublishSitemapUrl"));
    m_sitemap->setAccessibleName(tr("Sitemap base URL"));
    m_sitemap->setPlaceholderText(tr("No sitemap"));
    m_sitemap->setToolTip(tr("Empty: no sitemap. The site's address on the web, such as "
                             "https://example.com/: Publish also writes sitemap.xml, each page "
                             "the menu reaches as this address and the page's path"));
    m_sitemap->setAccessibleDescription(m_sitemap->toolTip());
    auto* sitemapLabel = new QLabel(tr("Sitemap base &URL:"), this);
    sitemapLabel->setBuddy(m_sitemap);
    fields->addRow(sitemapLabel, m_sitemap);

    // The buttons that read the site.
    auto* readRow = new QHBoxLayout;
    layout->addLayout(readRow);
    // The read buttons sit above the results, the write buttons below them.
    m_plan = button(this, "PublishPlanButton", tr("&Show Plan"),
                    tr("Read every page of the folder and list what publishing will do to it, "
                       "then check the menu's links; nothing is written"));
    readRow->addWidget(m_plan);
    m_check = button(this, "PublishCheckButton", tr("&Check Links"),
                     tr("Check the menu's links against the folder's files: the broken ones, "
                        "those not checked, the pages the menu does not reach; nothing is "
                        "written"));
    readRow->addWidget(m_check);
    readRow->addStretch(1);

    // The results. The tab bar shows while the Links tab is there beside the pages.
    m_results = new QTabWidget(this);
    m_results->setObjectName(QStringLiteral("PublishResults"));
    // With a single tab, only the Pages list, the tab bar stays hidden.
    m_results->setTabBarAutoHide(true);
    // Tab reaches the tab bar itself while it shows; the tab area, whose focus goes to the bar,
    // would otherwise be a stop that goes nowhere while the bar is hidden.
    m_results->setFocusPolicy(Qt::NoFocus);
    m_results->setAccessibleName(tr("Results"));
    m_results->tabBar()->setObjectName(QStringLiteral("PublishResultTabs"));
    // A stop for Tab wherever the desktop's setting would leave it to the mouse: the keys reach
    // the Links tab.
    m_results->tabBar()->setFocusPolicy(Qt::StrongFocus);
    m_results->tabBar()->setAccessibleName(tr("Pages or links"));
    m_model = new PublishPlanModel(this);
    m_list = new QTreeView(m_results);
    m_list->setObjectName(QStringLiteral("PublishPlanList"));
    m_list->setAccessibleName(tr("Pages and what happens to them"));
    m_list->setModel(m_model);
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_list->header()->setStretchLastSection(true);
    // The last column stretches, so only the first two columns get fixed widths.
    m_list->setColumnWidth(PublishPlanModel::PageColumn, 250);
    m_list->setColumnWidth(PublishPlanModel::ActionColumn, 130);
    m_results->addTab(m_list, tr("Pages"));

    // The Links tab: the check's summary over its findings, grouped by kind. It is a tab of the
    // results only while the job has a check.
    m_links = new QWidget(m_results);
    auto* linksLayout = new QVBoxLayout(m_links);
    linksLayout->setContentsMargins(4, 4, 4, 4);
    m_checkSummary = new QLabel(m_links);
    m_checkSummary->setObjectName(QStringLiteral("PublishCheckSummary"));
    linksLayout->addWidget(m_checkSummary);
    m_findingsModel = new QStandardItemModel(this);
    // Three columns: the item's path, the link and what is wrong with it.
    m_findingsModel->setHorizontalHeaderLabels({tr("Item"), tr("Link"), tr("What is wrong")});
    m_findings = new QTreeView(m_links);
    m_findings->setObjectName(QStringLiteral("PublishFindingsList"));
    m_findings->setAccessibleName(tr("Links and what is wrong with them"));
    m_findings->setAccessibleDescription(
        tr("Double click or Enter on a link: its item is selected on the menu structure page"));
    m_findings->setToolTip(m_findings->accessibleDescription());
    m_findings->setModel(m_findingsModel);
    m_findings->setUniformRowHeights(true);
    m_findings->setAllColumnsShowFocus(true);
    m_findings->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_findings->header()->setStretchLastSection(true);
    m_findings->setColumnWidth(0, 200);
    m_findings->setColumnWidth(1, 200);
    linksLayout->addWidget(m_findings, 1);
    // Hidden until showFindings adds the Links tab.
    m_links->hide();
    layout->addWidget(m_results, 1);

    m_summary = new QPlainTextEdit(this);
    m_summary->setObjectName(QStringLiteral("PublishSummary"));
    m_summary->setAccessibleName(tr("Summary"));
    m_summary->setReadOnly(true);
    m_summary->setTabChangesFocus(true);
    // Tall enough for about five lines of the summary, plus 12 pixels.
    m_summary->setMaximumHeight(fontMetrics().lineSpacing() * 5 + 12);
    layout->addWidget(m_summary);

    auto* progressRow = new QHBoxLayout;
    layout->addLayout(progressRow);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("PublishProgress"));
    m_progress->setAccessibleName(tr("Progress"));
    clearProgress();
    progressRow->addWidget(m_progress, 1);
    m_cancel = button(this, "PublishCancelButton", tr("Cancel"),
                      tr("Stop after the page at hand: every page is either as it was or "
                         "wholly new"));
    progressRow->addWidget(m_cancel);

    auto* finalRow = new QHBoxLayout;
    layout->addLayout(finalRow);
    finalRow->addStretch(1);
    m_publish = button(this, "PublishStartButton", tr("&Publish"),
                       tr("Write the plan: each page to update gets the new menu block; then "
                          "the sitemap, when it has a base URL"));
    m_close = button(this, "PublishCloseButton", tr("Close"), {});
    finalRow->addWidget(m_publish);
    finalRow->addWidget(m_close);

    // A button without an accessible name takes its caption: "&Show Plan" becomes "Show Plan", and
    // "&Browse..." would become "Browse".
    for (QPushButton* b : {m_browse, m_plan, m_check, m_cancel, m_publish, m_close}) {
        if (b->accessibleName().isEmpty())
            b->setAccessibleName(b->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    }

    connect(m_browse, &QPushButton::clicked, this, [this] { handle([this] { BrowseClick(); }); });
    connect(m_plan, &QPushButton::clicked, this, [this] { handle([this] { PlanClick(); }); });
    connect(m_check, &QPushButton::clicked, this, [this] { handle([this] { CheckClick(); }); });
    // Enter reads the folder only while Show Plan is enabled, that is, while idle and with a
    // folder named.
    connect(m_folder, &QLineEdit::returnPressed, this, [this] {
        if (m_plan->isEnabled())
            handle([this] { PlanClick(); });
    });
    connect(m_folder, &QLineEdit::textChanged, this, &PublishDialog::updateControls);
    // textEdited fires only on typing, not on setText, so newJob and BrowseClick can set the
    // folder without dropping the job; textChanged fires on both and updates the controls.
    connect(m_folder, &QLineEdit::textEdited, this, [this] {
        forgetPlan(tr("Press Enter or Show Plan to read the pages of this folder."));
    });
    connect(m_sitemap, &QLineEdit::textChanged, this, &PublishDialog::updateControls);
    for (QRadioButton* radio : m_languages) {
        // Switching languages toggles two buttons, one off and one on; only the one that turns on
        // plans again, and only while idle with a folder named.
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            // The new language's plan, once for the pair of toggles.
            if (on && m_stage == Stage::Idle && !m_folder->text().isEmpty())
                handle([this] { PlanClick(); });
        });
    }
    // Double click or Enter.
    connect(m_findings, &QTreeView::activated, this,
            [this](const QModelIndex& index) { handle([&] { FindingDoubleClick(index); }); });
    connect(m_publish, &QPushButton::clicked, this, [this] { handle([this] { PublishClick(); }); });
    // Not wrapped in handle, and it does nothing unless a task is running.
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    // Close goes through the overridden reject, which cancels a running task rather than closing.
    connect(m_close, &QPushButton::clicked, this, &PublishDialog::reject);

    resize(660, 480);
}

template <class F>
void PublishDialog::handle(F&& handler) {
    guarded(m_dialogs, this, std::forward<F>(handler));
}

Language PublishDialog::language() const {
    // Only two languages: the second button on gives Second, anything else First.
    return m_languages[1]->isChecked() ? Language::Second : Language::First;
}

bool PublishDialog::isRunning() const {
    return m_task->isRunning();
}

void PublishDialog::BrowseClick() {
    FileDialogState& dialog = m_files.site();
    // The dialog opens at the folder already named, if any.
    if (!m_folder->text().isEmpty())
        dialog.fileName = m_folder->text();
    if (!m_dialogs.runFileDialog(this, dialog))
        return;
    m_folder->setText(QDir::toNativeSeparators(dialog.fileName));
    // A folder picked by browsing is read at once.
    startPlan(m_folder->text());
}

void PublishDialog::PlanClick() {
    startPlan(m_folder->text());
}

std::string PublishDialog::sitemapBase() const {
    const QString url = m_sitemap->text().trimmed();
    // A blank or spaces-only field gives an empty base, meaning no sitemap; any other text goes
    // through sitemapBaseUrl.
    return url.isEmpty() ? std::string() : sitemapBaseUrl(url.toStdString());
}

std::shared_ptr<PublishDialog::Job> PublishDialog::newJob(const QString& folder) {
    // The folder as the job will name it: a relative one is taken from the folder the program
    // started in.
    const QString absolute = QFileInfo(QDir::fromNativeSeparators(folder)).absoluteFilePath();
    m_folder->setText(QDir::toNativeSeparators(absolute));

    auto job = std::make_shared<Job>();
    job->options = m_project.options();
    // The copy must not tell the window's observer about anything the worker does.
    job->options.setObserver(nullptr); // the copy tells the window nothing
    const MenuTree& tree = m_project.tree();
    job->tree.assign(tree.copy(kNoNode));
    job->nodes.reserve(tree.size());
    // Visits the window's tree in the same preorder as its copy, so that item i of the copy pairs
    // with nodes[i].
    tree.forEachPreorder([&job](NodeId node, int) { job->nodes.push_back(node); });
    job->site = localPath(absolute);
    job->language = languageNumber(language());
    return job;
}

void PublishDialog::startPlan(const QString& folder) {
    // A second start while a task runs, or a start with no folder, does nothing.
    if (m_task->isRunning() || folder.isEmpty())
        return;
    // A sitemap base URL a sitemap cannot take is refused before anything is read.
    const std::string sitemap = sitemapBase();
    const std::shared_ptr<Job> job = newJob(folder);
    job->sitemapBase = sitemap;

    // The model holds a pointer into the old job's plan, so it is emptied before m_job is
    // replaced.
    m_model->showPlan(nullptr);
    m_job = job;
    m_jobSummary.clear();
    m_stage = Stage::Planning;
    m_total = 0;
    // With the stage at Planning, the Links tab shows and says the links are being checked, since
    // a whole plan goes on to a check.
    showFindings();
    m_summary->setPlainText(tr("Reading the pages..."));
    m_progress->setRange(0, 0); // moving until the pages are counted
    m_progress->setFormat({});
    // The worker holds its own shared pointer to the job, so the job lives as long as the task
    // even if m_job is reset meanwhile.
    m_task->start([job](const BackgroundTask::Progress& progress) {
        job->plan.emplace(
            planSite({job->site, &job->options, &job->tree, job->language, {}}, progress));
    });
    updateControls();
}

void PublishDialog::CheckClick() {
    if (m_task->isRunning() || m_folder->text().isEmpty())
        return;
    // The job shown (a plan, what writing it did) keeps its copies and takes the check; without
    // one, the check is a job of its own.
    if (!m_job) {
        // Without a job, the check takes its own copies of the options and tree.
        m_job = newJob(m_folder->text());
        m_jobSummary.clear();
    }
    startCheck();
}

void PublishDialog::startCheck() {
    const std::shared_ptr<Job> job = m_job;
    // The old findings go, so the Links tab shows that the check is running rather than stale
    // results.
    job->check.reset();
    m_stage = Stage::Checking;
    m_total = 0;
    showFindings();
    // The plan's summary, if any, stays above the check's line.
    m_summary->setPlainText(
        (m_jobSummary.isEmpty() ? QString() : m_jobSummary + QLatin1Char('\n')) +
        tr("Checking the links..."));
    m_progress->setRange(0, 0);
    m_progress->setFormat({});
    m_task->start([job](const BackgroundTask::Progress& progress) {
        job->check.emplace(
            checkSiteLinks({job->site, &job->options, &job->tree, job->language}, progress));
    });
    updateControls();
}

void PublishDialog::PublishClick() {
    // A plan is written at most once: a job that already has a result is refused.
    if (m_task->isRunning() || !m_job || !m_job->plan || m_job->result)
        return;
    // The field as it is now: checked before anything is written.
    const std::string sitemap = sitemapBase();
    // The field's text is stored in the project as typed, trimmed but without going through
    // sitemapBaseUrl.
    m_project.setSitemapBaseUrl(m_sitemap->text().trimmed().toStdString());
    const std::shared_ptr<Job> job = m_job;
    job->sitemapBase = sitemap;
    m_stage = Stage::Writing;
    // The bar counts only the pages to update, the pages that writing changes.
    m_total = job->plan->count(PageAction::Update);
    m_summary->setPlainText(tr("Writing the pages..."));
    showProgress(0, m_total, Count::PagesWritten);
    m_task->start([job](const BackgroundTask::Progress& progress) {
        const PlannedPage* first = job->plan->pages().data();
        // Returning true lets writing go on; on a cancel, the index of the page that would have
        // come next is recorded, so if step.next points at pages()[4], stoppedAt is 4.
        job->result = writePlan(*job->plan, [&](const PublishProgress& step) {
            if (progress(step.written, step.total))
                return true;
            if (step.next)
                job->stoppedAt = static_cast<std::size_t>(step.next - first);
            return false;
        });
        // No sitemap without a base URL or after a cancelled writing; written reports the latter.
        if (job->sitemapBase.empty() || job->result->cancelled)
            return;
        // After the pages, so that each page's time is that of its new text. The pages the
        // menu reaches are those of the plan's check, which publishing does not change; a check
        // that was cancelled is made again.
        std::optional<LinkCheck> again;
        const LinkCheck* check = job->check && !job->check->cancelled ? &*job->check : nullptr;
        if (!check)
            check = &again.emplace(
                checkSiteLinks({job->site, &job->options, &job->tree, job->language}));
        // A failing sitemap does not lose the pages' result: its error is kept and shown by
        // written.
        try {
            job->sitemap =
                writeSitemap({check->folder, job->sitemapBase, &check->reachedPages, {}, false});
        } catch (const Error& e) {
            job->sitemapError = e.what();
        }
    });
    updateControls();
}

void PublishDialog::CancelClick() {
    if (!m_task->isRunning())
        return;
    // Only asks the task to stop; the dialog returns to idle when finished arrives.
    m_task->cancel();
    m_summary->setPlainText(m_stage == Stage::Writing ? tr("Cancelling after the page at hand...")
                                                      : tr("Cancelling..."));
    updateControls();
}

void PublishDialog::FindingDoubleClick(const QModelIndex& index) {
    if (m_task->isRunning() || !m_job || !m_job->check)
        return;
    // The number is read from the row's first cell, so activating any column of a finding's row
    // works.
    const QVariant number = index.siblingAtColumn(0).data(kFindingRole);
    if (!number.isValid())
        return; // a group's row
    const LinkFinding& finding = m_job->check->findings.at(number.toULongLong());
    if (finding.node == kNoNode)
        return; // the background, a sound, a page: no item
    // The item the check saw, if the window's tree still holds it: the node it was then, with
    // the same text (moved or not).
    const MenuTree& tree = m_project.tree();
    // A finding's item beyond the recorded nodes is treated like an item that is gone.
    const NodeId node = finding.item < m_job->nodes.size() ? m_job->nodes[finding.item] : kNoNode;
    if (node == kNoNode || !tree.isValid(node) ||
        tree.text(node) != m_job->tree.text(finding.node)) {
        m_dialogs.showMessage(this, DialogService::Icon::Information, applicationTitle(),
                              tr("The item \"%1\" is no longer in the menu tree as it was when "
                                 "the links were checked. Check the links again.")
                                  .arg(toQt(finding.itemPath)));
        return;
    }
    // Page 3 takes the item, and the window the focus: the dialog, which keeps the window from
    // it, closes.
    const ShowItem show = m_showItem;
    // The base class's reject is called directly and the callback copy is called after the dialog
    // has closed.
    QDialog::reject();
    if (show)
        show(node);
}

void PublishDialog::reject() {
    // Escape and Close while a task runs cancel it instead of closing the dialog.
    if (m_task->isRunning()) {
        CancelClick();
        return;
    }
    QDialog::reject();
}

void PublishDialog::progressed(qulonglong done, qulonglong total) {
    // Kept for planned and written, which read the last total after the task ends.
    m_total = total;
    showProgress(done, total,
                 m_stage == Stage::Writing    ? Count::PagesWritten
                 : m_stage == Stage::Checking ? Count::ItemsChecked
                                              : Count::PagesRead);
}

void PublishDialog::showProgress(std::size_t done, std::size_t total, Count count) {
    // With nothing to count, the bar is left empty with a text saying so, instead of a zero range,
    // which would show a moving bar.
    if (total == 0) {
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        m_progress->setFormat(count == Count::PagesWritten   ? tr("No pages to write")
                              : count == Count::ItemsChecked ? tr("No items")
                                                             : tr("No pages"));
        return;
    }
    m_progress->setRange(0, static_cast<int>(total));
    m_progress->setValue(static_cast<int>(done));
    // %v and %m are QProgressBar's placeholders for the value and the maximum.
    m_progress->setFormat(count == Count::PagesWritten   ? tr("%v of %m pages written")
                          : count == Count::ItemsChecked ? tr("%v of %m items checked")
                                                         : tr("%v of %m pages read"));
}

void PublishDialog::clearProgress() {
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setFormat({});
}

void PublishDialog::finished(const QString& error) {
    // The stage goes back to Idle before anything below runs, while the finished stage picks the
    // path.
    const Stage stage = std::exchange(m_stage, Stage::Idle);
    updateControls();
    if (!error.isEmpty()) {
        // A job that has nothing to show goes; a check that failed after a plan leaves the plan.
        if (stage == Stage::Planning || (stage == Stage::Checking && m_job && !m_job->plan)) {
            m_model->showPlan(nullptr);
            m_job.reset();
            m_jobSummary.clear();
        }
        clearProgress();
        // Shows the job's summary again, which is empty if the job was dropped.
        m_summary->setPlainText(m_jobSummary);
        showFindings();
        m_dialogs.showMessage(this, DialogService::Icon::Error, applicationTitle(),
                              QString::fromStdString(errorBoxText(error.toStdString())));
        updateControls();
        return;
    }
    // Any stage other than Planning and Checking is Writing.
    if (stage == Stage::Planning)
        planned();
    else if (stage == Stage::Checking)
        checked();
    else
        written();
    updateControls();
}

void PublishDialog::planned() {
    const SitePlan& plan = *m_job->plan;
    // The folder could be read: it is the one offered next time, with the sitemap's base URL.
    m_project.setPublishFolder(m_job->site);
    // The sitemap field is stored as typed, like the folder, once the folder could be read.
    m_project.setSitemapBaseUrl(m_sitemap->text().trimmed().toStdString());
    m_model->showPlan(&plan);
    m_pagesTotal = m_total;
    // A cancelled reading counts the pages it read; a whole one counts the total the task
    // reported.
    m_pagesRead = plan.cancelled() ? plan.pages().size() : m_total;
    showProgress(m_pagesRead, m_pagesTotal, Count::PagesRead);
    m_jobSummary = planSummary(plan, m_total);
    m_summary->setPlainText(m_jobSummary);
    // The links of a whole plan are checked before anything is written.
    if (plan.cancelled())
        showFindings();
    else
        startCheck();
}

void PublishDialog::checked() {
    const LinkCheck& check = *m_job->check;
    // A check without a plan also proves the folder can be read, so it becomes the folder offered
    // next time.
    if (!m_job->plan)
        m_project.setPublishFolder(m_job->site);
    showFindings();
    m_summary->setPlainText(
        (m_jobSummary.isEmpty() ? QString() : m_jobSummary + QLatin1Char('\n')) + checkLine(check));
    if (m_job->plan) {
        // The bar counts the pages again, as the plan read them.
        if (!check.cancelled)
            showProgress(m_pagesRead, m_pagesTotal, Count::PagesRead);
    } else {
        if (!check.cancelled)
            showProgress(m_total, m_total, Count::ItemsChecked);
        // A check on its own brings its findings to the front; after a plan, the Pages tab stays
        // current.
        m_results->setCurrentWidget(m_links);
    }
}

void PublishDialog::written() {
    const PublishResult& result = *m_job->result;
    // stoppedAt tells the list which pages a cancelled writing never reached.
    m_model->showResult(result, m_job->stoppedAt);
    showProgress(result.updated, m_total, Count::PagesWritten);
    m_jobSummary = resultSummary(result, m_job->plan->count(PageAction::Update)) +
                   sitemapSummary(m_job->sitemap, m_job->sitemapError);
    // Added only when a sitemap was asked for and the cancel kept it from being written.
    if (!m_job->sitemapBase.empty() && result.cancelled)
        m_jobSummary += QLatin1Char('\n') + tr("No sitemap: publishing was cancelled.");
    m_summary->setPlainText(m_jobSummary);
}

void PublishDialog::showFindings() {
    // Emptied on every call, so the findings shown are always those of the current job.
    m_findingsModel->removeRows(0, m_findingsModel->rowCount());
    // Planning counts as checking, because a whole plan goes on to a check.
    const bool checking = m_stage == Stage::Checking || m_stage == Stage::Planning;
    const bool shown = m_job && (m_job->check || checking);
    const int tab = m_results->indexOf(m_links);
    if (!shown) {
        if (tab >= 0)
            m_results->removeTab(tab);
        m_links->hide();
        return;
    }
    if (tab < 0)
        m_results->addTab(m_links, tr("Links"));
    if (!m_job->check) {
        m_checkSummary->setText(tr("Checking the links..."));
        return;
    }
    const LinkCheck& check = *m_job->check;
    m_checkSummary->setText(toQt(checkSummary(check)) +
                            (check.cancelled ? tr(" so far: the check was cancelled") : QString()) +
                            QLatin1Char('.'));
    // Groups come in this fixed order, and a kind with no findings gets no group.
    for (const FindingKind kind :
         {FindingKind::Broken, FindingKind::NotChecked, FindingKind::NotInMenu}) {
        const std::size_t count = check.count(kind);
        if (count == 0)
            continue;
        auto* group = new QStandardItem(tr(groupCaption(kind)).arg(count));
        for (std::size_t i = 0; i < check.findings.size(); ++i) {
            const LinkFinding& finding = check.findings[i];
            if (finding.kind != kind)
                continue;
            auto* item = new QStandardItem(toQt(finding.itemPath));
            // Each finding's row stores the finding's index in the check; group rows store none,
            // which is how FindingDoubleClick tells them apart.
            item->setData(QVariant::fromValue<qulonglong>(i), kFindingRole);
            group->appendRow({item, new QStandardItem(toQt(finding.address)),
                              new QStandardItem(toQt(finding.problem))});
        }
        m_findingsModel->appendRow(group);
        // The group's caption spans all three columns.
        m_findings->setFirstColumnSpanned(group->row(), {}, true);
    }
    m_findings->expandAll();
}

void PublishDialog::forgetPlan(const QString& why) {
    // Does nothing while a task runs or when there is no job, so typing with no plan shown leaves
    // the summary as it is.
    if (m_task->isRunning() || !m_job)
        return;
    m_model->showPlan(nullptr);
    m_job.reset();
    m_jobSummary.clear();
    showFindings();
    clearProgress();
    m_summary->setPlainText(why);
    updateControls();
}

void PublishDialog::updateControls() {
    const bool running = m_task->isRunning();
    const bool idle = !running;
    m_folder->setEnabled(idle);
    m_browse->setEnabled(idle);
    for (QRadioButton* radio : m_languages)
        radio->setEnabled(idle);
    m_sitemap->setEnabled(idle);
    m_plan->setEnabled(idle && !m_folder->text().isEmpty());
    m_check->setEnabled(idle && !m_folder->text().isEmpty());
    // A sitemap is something to write too, when every page is current.
    const bool toWrite =
        m_job && m_job->plan && !m_job->plan->cancelled() && !m_job->result &&
        (m_job->plan->count(PageAction::Update) > 0 ||
         m_job->plan->script() == ScriptAction::Write || !m_sitemap->text().trimmed().isEmpty());
    m_publish->setEnabled(idle && toWrite);
    // Cancel can be pressed once per run: after a cancel is asked for, it stays disabled until the
    // task ends.
    m_cancel->setEnabled(running && !m_task->cancelAsked());
}

} // namespace tarvinex::ui
