#pragma once

#include <QAbstractTableModel>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

namespace tarvinex {
class SitePlan;
struct PlannedPage;
struct PublishResult;
} // namespace tarvinex

namespace tarvinex::ui {

// The list of "Publish to Site...": one row for each page of a plan (apmenu.js first, when the
// plan writes or checks it), with what will happen to it and why; once the plan is written, what
// did happen. The model reads the plan in place: its holder keeps it unchanged while shown.
class PublishPlanModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { PageColumn, ActionColumn, ReasonColumn, ColumnCount };

    using QAbstractTableModel::QAbstractTableModel;

    // The plan's rows (none: an empty list).
    void showPlan(const SitePlan* plan);
    // The written plan's outcome; stoppedAt: the index (in plan.pages()) of the page before
    // which a cancelled writing stopped, or npos.
    void showResult(const PublishResult& result, std::size_t stoppedAt);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    // What the list says of a row once written.
    enum class Outcome { Planned, Written, Failed, LeftAsItWas };
    struct Written {
        Outcome outcome = Outcome::Planned;
        std::string reason;
    };

    bool hasScriptRow() const;
    bool isScriptRow(int row) const;
    const PlannedPage& page(int row) const; // of a row that is not the script's
    QString pageText(int row) const;
    QString actionText(int row) const;
    QString reasonText(int row) const;

    const SitePlan* m_plan = nullptr;
    std::vector<Written> m_written; // per row, once the plan is written; empty before
};

} // namespace tarvinex::ui
