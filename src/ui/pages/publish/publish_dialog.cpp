#include "ui/pages/publish/publish_dialog.h"

#include "io/error.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "publish/publish.h"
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
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <algorithm>
#include <optional>
#include <utility>

namespace tarvinex::ui {

// One plan and its writing. The options and the tree are copies, made when the plan starts: the
// worker reads only these, and the window may go on changing its own.
struct PublishDialog::Job {
    GeneratorOptions options;
    MenuTree tree;
    std::string site;
    int language = 1;
    std::optional<SitePlan> plan;
    std::optional<PublishResult> result;
    std::size_t stoppedAt = static_cast<std::size_t>(-1); // the page a cancelled writing left first
};

namespace {

QString pages(std::size_t n) {
    return n == 1 ? QObject::tr("1 page") : QObject::tr("%1 pages").arg(n);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption,
                    const QString& hint) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setToolTip(hint);
    b->setAccessibleDescription(hint);
    return b;
}

// What a plan comes to, before anything is written; pagesInSite: as the listing counted them.
QString planSummary(const SitePlan& plan, std::size_t pagesInSite) {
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
    const std::size_t withMenu = plan.count(PageAction::Update) + plan.count(PageAction::Current) +
                                 plan.count(PageAction::CannotWrite);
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

} // namespace

PublishDialog::PublishDialog(Project& project, DialogService& dialogs, FileDialogs& files,
                             QWidget* parent)
    : QDialog(parent), m_project(project), m_dialogs(dialogs), m_files(files) {
    setObjectName(QStringLiteral("PublishDialog"));
    setAttribute(Qt::WA_WindowPropagation); // the window's font
    setWindowTitle(tr("Publish to Site"));
    build();

    m_task = new BackgroundTask(this);
    connect(m_task, &BackgroundTask::progressed, this, &PublishDialog::progressed);
    connect(m_task, &BackgroundTask::finished, this,
            [this](const QString& error) { handle([&] { finished(error); }); });

    m_languages[languageNumber(previewLanguage(m_project.options())) - 1]->setChecked(true);
    m_folder->setText(QDir::toNativeSeparators(fromLocalPath(m_project.publishFolder())));
    updateControls();
    // The folder of the last plan is read again at once: the list shows how the site stands now.
    if (!m_folder->text().isEmpty() && QFileInfo(m_folder->text()).isDir())
        startPlan(m_folder->text());
}

PublishDialog::~PublishDialog() {
    // The worker reads the job, and the list shows it: both stop before the job goes.
    m_task->stop();
    m_model->showPlan(nullptr);
}

void PublishDialog::build() {
    auto* layout = new QVBoxLayout(this);

    // The fields. A link check adds its "Sitemap base URL" row here.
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

    // The buttons that read the site. "Check Links" goes beside "Show Plan".
    auto* readRow = new QHBoxLayout;
    layout->addLayout(readRow);
    m_plan = button(this, "PublishPlanButton", tr("&Show Plan"),
                    tr("Read every page of the folder and list what publishing will do to it; "
                       "nothing is written"));
    readRow->addWidget(m_plan);
    readRow->addStretch(1);

    // The results. The tab bar shows once a second tab (the link check's findings) is there.
    m_results = new QTabWidget(this);
    m_results->setObjectName(QStringLiteral("PublishResults"));
    m_results->setTabBarAutoHide(true);
    // Tab reaches the tab bar itself while it shows; the tab area, whose focus goes to the bar,
    // would otherwise be a stop that goes nowhere while the bar is hidden.
    m_results->setFocusPolicy(Qt::NoFocus);
    m_results->setAccessibleName(tr("Results"));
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
    m_list->setColumnWidth(PublishPlanModel::PageColumn, 250);
    m_list->setColumnWidth(PublishPlanModel::ActionColumn, 130);
    m_results->addTab(m_list, tr("Pages"));
    layout->addWidget(m_results, 1);

    m_summary = new QPlainTextEdit(this);
    m_summary->setObjectName(QStringLiteral("PublishSummary"));
    m_summary->setAccessibleName(tr("Summary"));
    m_summary->setReadOnly(true);
    m_summary->setTabChangesFocus(true);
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
                       tr("Write the plan: each page to update gets the new menu block"));
    m_close = button(this, "PublishCloseButton", tr("Close"), {});
    finalRow->addWidget(m_publish);
    finalRow->addWidget(m_close);

    for (QPushButton* b : {m_browse, m_plan, m_cancel, m_publish, m_close}) {
        if (b->accessibleName().isEmpty())
            b->setAccessibleName(b->text().remove(QLatin1Char('&')).remove(QStringLiteral("...")));
    }

    connect(m_browse, &QPushButton::clicked, this, [this] { handle([this] { BrowseClick(); }); });
    connect(m_plan, &QPushButton::clicked, this, [this] { handle([this] { PlanClick(); }); });
    connect(m_folder, &QLineEdit::returnPressed, this, [this] {
        if (m_plan->isEnabled())
            handle([this] { PlanClick(); });
    });
    connect(m_folder, &QLineEdit::textChanged, this, &PublishDialog::updateControls);
    connect(m_folder, &QLineEdit::textEdited, this, [this] {
        forgetPlan(tr("Press Enter or Show Plan to read the pages of this folder."));
    });
    for (QRadioButton* radio : m_languages) {
        connect(radio, &QRadioButton::toggled, this, [this](bool on) {
            // The new language's plan, once for the pair of toggles.
            if (on && m_stage == Stage::Idle && !m_folder->text().isEmpty())
                handle([this] { PlanClick(); });
        });
    }
    connect(m_publish, &QPushButton::clicked, this, [this] { handle([this] { PublishClick(); }); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { CancelClick(); });
    connect(m_close, &QPushButton::clicked, this, &PublishDialog::reject);

    resize(660, 480);
}

template <class F>
void PublishDialog::handle(F&& handler) {
    guarded(m_dialogs, this, std::forward<F>(handler));
}

Language PublishDialog::language() const {
    return m_languages[1]->isChecked() ? Language::Second : Language::First;
}

bool PublishDialog::isRunning() const {
    return m_task->isRunning();
}

void PublishDialog::BrowseClick() {
    FileDialogState& dialog = m_files.site();
    if (!m_folder->text().isEmpty())
        dialog.fileName = m_folder->text();
    if (!m_dialogs.runFileDialog(this, dialog))
        return;
    m_folder->setText(QDir::toNativeSeparators(dialog.fileName));
    startPlan(m_folder->text());
}

void PublishDialog::PlanClick() {
    startPlan(m_folder->text());
}

void PublishDialog::startPlan(const QString& folder) {
    if (m_task->isRunning() || folder.isEmpty())
        return;
    // The folder as the plan will name it: a relative one is taken from the folder the program
    // started in.
    const QString absolute = QFileInfo(QDir::fromNativeSeparators(folder)).absoluteFilePath();
    m_folder->setText(QDir::toNativeSeparators(absolute));

    auto job = std::make_shared<Job>();
    job->options = m_project.options();
    job->options.setObserver(nullptr); // the copy tells the window nothing
    job->tree.assign(m_project.tree().copy(kNoNode));
    job->site = localPath(absolute);
    job->language = languageNumber(language());

    m_model->showPlan(nullptr);
    m_job = job;
    m_stage = Stage::Planning;
    m_total = 0;
    m_summary->setPlainText(tr("Reading the pages..."));
    m_progress->setRange(0, 0); // moving until the pages are counted
    m_progress->setFormat({});
    m_task->start([job](const BackgroundTask::Progress& progress) {
        job->plan.emplace(
            planSite({job->site, &job->options, &job->tree, job->language, {}}, progress));
    });
    updateControls();
}

void PublishDialog::PublishClick() {
    if (m_task->isRunning() || !m_job || !m_job->plan || m_job->result)
        return;
    const std::shared_ptr<Job> job = m_job;
    m_stage = Stage::Writing;
    m_total = job->plan->count(PageAction::Update);
    m_summary->setPlainText(tr("Writing the pages..."));
    showProgress(0, m_total);
    m_task->start([job](const BackgroundTask::Progress& progress) {
        const PlannedPage* first = job->plan->pages().data();
        job->result = writePlan(*job->plan, [&](const PublishProgress& step) {
            if (progress(step.written, step.total))
                return true;
            if (step.next)
                job->stoppedAt = static_cast<std::size_t>(step.next - first);
            return false;
        });
    });
    updateControls();
}

void PublishDialog::CancelClick() {
    if (!m_task->isRunning())
        return;
    m_task->cancel();
    m_summary->setPlainText(m_stage == Stage::Writing ? tr("Cancelling after the page at hand...")
                                                      : tr("Cancelling..."));
    updateControls();
}

void PublishDialog::reject() {
    if (m_task->isRunning()) {
        CancelClick();
        return;
    }
    QDialog::reject();
}

void PublishDialog::progressed(qulonglong done, qulonglong total) {
    m_total = total;
    showProgress(done, total);
}

void PublishDialog::showProgress(std::size_t done, std::size_t total) {
    const bool writing = m_stage == Stage::Writing || (m_job && m_job->result);
    if (total == 0) {
        m_progress->setRange(0, 1);
        m_progress->setValue(0);
        m_progress->setFormat(writing ? tr("No pages to write") : tr("No pages"));
        return;
    }
    m_progress->setRange(0, static_cast<int>(total));
    m_progress->setValue(static_cast<int>(done));
    m_progress->setFormat(writing ? tr("%v of %m pages written") : tr("%v of %m pages read"));
}

void PublishDialog::clearProgress() {
    m_progress->setRange(0, 1);
    m_progress->setValue(0);
    m_progress->setFormat({});
}

void PublishDialog::finished(const QString& error) {
    const Stage stage = std::exchange(m_stage, Stage::Idle);
    updateControls();
    if (!error.isEmpty()) {
        if (stage == Stage::Planning)
            m_job.reset();
        clearProgress();
        m_summary->setPlainText({});
        m_dialogs.showMessage(this, DialogService::Icon::Error, applicationTitle(),
                              QString::fromStdString(errorBoxText(error.toStdString())));
        updateControls();
        return;
    }
    if (stage == Stage::Planning)
        planned();
    else
        written();
    updateControls();
}

void PublishDialog::planned() {
    const SitePlan& plan = *m_job->plan;
    // The folder could be read: it is the one offered next time.
    m_project.setPublishFolder(m_job->site);
    m_model->showPlan(&plan);
    showProgress(plan.cancelled() ? plan.pages().size() : m_total, m_total);
    m_summary->setPlainText(planSummary(plan, m_total));
}

void PublishDialog::written() {
    const PublishResult& result = *m_job->result;
    m_model->showResult(result, m_job->stoppedAt);
    showProgress(result.updated, m_total);
    m_summary->setPlainText(resultSummary(result, m_job->plan->count(PageAction::Update)));
}

void PublishDialog::forgetPlan(const QString& why) {
    if (m_task->isRunning() || !m_job)
        return;
    m_model->showPlan(nullptr);
    m_job.reset();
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
    m_plan->setEnabled(idle && !m_folder->text().isEmpty());
    const bool toWrite = m_job && m_job->plan && !m_job->plan->cancelled() && !m_job->result &&
                         (m_job->plan->count(PageAction::Update) > 0 ||
                          m_job->plan->script() == ScriptAction::Write);
    m_publish->setEnabled(idle && toWrite);
    m_cancel->setEnabled(running && !m_task->cancelAsked());
}

} // namespace tarvinex::ui
