#pragma once

#include "model/language.h"

#include <QDialog>
#include <cstddef>
#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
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
// It changes files, not the project: no undo step, the modified flag as it was. The folder a plan
// was made for is remembered with the settings and offered again.
//
// The results stand in a tab area that shows its tabs once there are two: the pages now, the
// findings of a link check of the site beside them later. Rows of fields (the folder, the labels)
// and the row of buttons above the results take that check's field and button the same way.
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

    Language language() const;
    bool isRunning() const;

    // Escape and Close: a run is cancelled first (its pages stay old or new); else the dialog
    // closes.
    void reject() override;

private:
    struct Job;
    enum class Stage { Idle, Planning, Writing };

    void build();
    template <class F>
    void handle(F&& handler);
    void startPlan(const QString& folder);
    void progressed(qulonglong done, qulonglong total);
    // Pages read or written, of total, as the stage counts them.
    void showProgress(std::size_t done, std::size_t total);
    void clearProgress();
    void finished(const QString& error);
    void planned();
    void written();
    // The plan no longer matches the fields.
    void forgetPlan(const QString& why);
    void updateControls();

    Project& m_project;
    DialogService& m_dialogs;
    FileDialogs& m_files;

    QLineEdit* m_folder = nullptr;
    QPushButton* m_browse = nullptr;
    QRadioButton* m_languages[2] = {};
    QPushButton* m_plan = nullptr;
    QTabWidget* m_results = nullptr;
    QTreeView* m_list = nullptr;
    QPlainTextEdit* m_summary = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_cancel = nullptr;
    QPushButton* m_publish = nullptr;
    QPushButton* m_close = nullptr;

    PublishPlanModel* m_model = nullptr;
    BackgroundTask* m_task = nullptr;
    Stage m_stage = Stage::Idle;
    std::shared_ptr<Job> m_job; // the plan shown, and what writing it did
    std::size_t m_total = 0;    // as the last progress said
};

} // namespace tarvinex::ui
