#pragma once

#include "model/language.h"
#include "model/menu_tree.h"

#include <QDialog>
#include <cstddef>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStandardItemModel;
class QTabWidget;
class QTreeView;

namespace tarvinex {
class Project;
} // namespace tarvinex

namespace tarvinex::ui {

class BackgroundTask;
class DialogService;
class FileDialogs;
class PublishPlanModel;

// "Publish to Site..." of page 5: the menu the options and the tree make now, put into every page
// of a site's folder. First the plan (what will happen to each page), with nothing written; then
// "Publish" writes it. Both run in a worker thread, with a progress bar and Cancel, while the
// window stays responsive.
//
//   folder, language -> options and tree copied -> planSite (worker) -> the list, the summary
//   "Publish" -> writePlan of that plan, held unchanged (worker) -> what happened to each page,
//   publishSummary and the pages that failed
//
// A plan is followed by a check of the menu's links against the site (checkSiteLinks, the same
// worker, the same Cancel), so that the broken ones show before anything is written; "Check
// Links" runs that check alone, for a site that is not published. Its findings are the second
// tab of the results ("Links"); a finding's item is shown on page 3 on a double click or Enter,
// which closes the dialog. With a sitemap base URL, Publish writes sitemap.xml of the pages the
// menu reaches after the pages.
//
// It changes files, not the project: no undo step, the modified flag as it was. The folder a plan
// or a check was made for, and the sitemap base URL of the last plan, are remembered with the
// settings and offered again.
class PublishDialog : public QDialog {
    Q_OBJECT

public:
    PublishDialog(Project& project, DialogService& dialogs, FileDialogs& files,
                  QWidget* parent = nullptr);
    ~PublishDialog() override;

    // The handlers of the dialog's buttons.
    void BrowseClick();
    void PlanClick();
    void PublishClick();
    void CancelClick();
    void CheckClick();
    // A finding of the link check: its item is selected on page 3 (the dialog closes), or the
    // message that the tree no longer holds it.
    void FindingDoubleClick(const QModelIndex& index);

    // How page 3 is asked to show an item of the window's tree.
    using ShowItem = std::function<void(NodeId node)>;
    void setShowItem(ShowItem showItem) { m_showItem = std::move(showItem); }

    Language language() const;
    bool isRunning() const;

    // Escape and Close: a run is cancelled first (its pages stay old or new); else the dialog
    // closes.
    void reject() override;

private:
    struct Job;
    enum class Stage { Idle, Planning, Checking, Writing };

    void build();
    template <class F>
    void handle(F&& handler);
    // The job of a plan or a check: the folder (made absolute in the field), the language, copies
    // of the options and the tree.
    std::shared_ptr<Job> newJob(const QString& folder);
    void startPlan(const QString& folder);
    void startCheck();
    // The sitemap field's base URL (empty: no sitemap); throws Error, saying why, for a bad one.
    std::string sitemapBase() const;
    void progressed(qulonglong done, qulonglong total);
    // Pages read or written, or items checked, of total, as the stage counts them.
    enum class Count { PagesRead, PagesWritten, ItemsChecked };
    void showProgress(std::size_t done, std::size_t total, Count count);
    void clearProgress();
    void finished(const QString& error);
    void planned();
    void checked();
    void written();
    // The findings of the job's check in the Links tab (no check: the tab goes).
    void showFindings();
    // The plan no longer matches the fields.
    void forgetPlan(const QString& why);
    void updateControls();

    Project& m_project;
    DialogService& m_dialogs;
    FileDialogs& m_files;

    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    QRadioButton* m_languages[2] = {};
    QLineEdit* m_sitemap = nullptr;
    QPushButton* m_plan = nullptr;
    QPushButton* m_check = nullptr;
    QTabWidget* m_results = nullptr;
    QTreeView* m_list = nullptr;
    QWidget* m_links = nullptr; // the Links tab
    QLabel* m_checkSummary = nullptr;
    QTreeView* m_findings = nullptr;
    QPlainTextEdit* m_summary = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_publish = nullptr;
    QPushButton* m_close = nullptr;

    PublishPlanModel* m_model = nullptr;
    QStandardItemModel* m_findingsModel = nullptr;
    ShowItem m_showItem;
    BackgroundTask* m_task = nullptr;
    Stage m_stage = Stage::Idle;
    std::shared_ptr<Job> m_job;  // the plan shown, and what writing it did
    std::size_t m_total = 0;     // as the last progress said
    std::size_t m_pagesRead = 0; // by the plan, of
    std::size_t m_pagesTotal = 0;
    QString m_jobSummary; // what the job's plan or writing came to; the check's line follows
};

} // namespace tarvinex::ui
