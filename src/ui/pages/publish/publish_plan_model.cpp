/*
 * Shows a site publishing plan as a three-column table. It first shows what each page, and the
 * menu script when planned, will undergo, and after showResult it shows what the writing did.
 * showPlan resets the model and drops any outcomes. showResult fills m_written with one entry per
 * row and signals the Action and Reason columns as changed. While m_written is empty every cell
 * comes from the plan; once filled, a row whose outcome is not Planned shows that outcome instead.
 * Row 0 is the script's whenever hasScriptRow holds, so page rows then sit one row lower.
 */
#include "ui/pages/publish/publish_plan_model.h"

#include "codegen/menu_script.h"
#include "publish/publish.h"
#include "ui/common/qt_text.h"

namespace tarvinex::ui {

namespace {

// CannotWrite and any value not listed above read "cannot be written".
QString plannedText(PageAction action) {
    switch (action) {
    case PageAction::Update:
        return QObject::tr("will be updated");
    case PageAction::Current:
        return QObject::tr("already current");
    case PageAction::NoMenu:
        return QObject::tr("without the menu");
    case PageAction::PassedOver:
        return QObject::tr("passed over");
    case PageAction::CannotRead:
        return QObject::tr("cannot be read");
    case PageAction::CannotWrite:
        break;
    }
    return QObject::tr("cannot be written");
}

// None shares the fallback text with CannotWrite, but no row shows it, since hasScriptRow hides
// the script row for None.
QString plannedText(ScriptAction action) {
    switch (action) {
    case ScriptAction::Write:
        return QObject::tr("will be written");
    case ScriptAction::Current:
        return QObject::tr("already current");
    case ScriptAction::None:
    case ScriptAction::CannotWrite:
        break;
    }
    return QObject::tr("cannot be written");
}

} // namespace

// False with no plan, so rowCount, page() and isScriptRow treat a missing plan as having no script
// row.
bool PublishPlanModel::hasScriptRow() const {
    return m_plan && m_plan->script() != ScriptAction::None;
}

// Clearing m_written inside the reset sends every cell back to the plan's texts; a null plan gives
// an empty list.
void PublishPlanModel::showPlan(const SitePlan* plan) {
    beginResetModel();
    m_plan = plan;
    m_written.clear();
    endResetModel();
}

// Nothing happens without a plan. Failures are looked up by path; for a path listed twice in
// result.failed, emplace keeps the first reason.
void PublishPlanModel::showResult(const PublishResult& result, std::size_t stoppedAt) {
    if (!m_plan)
        return;
    std::unordered_map<std::string, std::string> failed;
    for (const PageFailure& failure : result.failed)
        failed.emplace(failure.path, failure.reason);
    // Sets row to Failed with the reported reason and returns true when path is among the
    // failures; otherwise leaves row alone and returns false.
    const auto failure = [&](const std::string& path, Written& row) {
        const auto found = failed.find(path);
        if (found == failed.end())
            return false;
        row = {Outcome::Failed, found->second};
        return true;
    };

    // Every row starts as Planned. Rows left Planned, such as pages not planned for update or a
    // script that was already current, keep showing their planned text.
    m_written.assign(static_cast<std::size_t>(rowCount()), {});
    const std::size_t first = hasScriptRow() ? 1 : 0;
    // Only a script planned for writing gets an outcome: Written, Failed with the reason reported
    // under the script's file name, or else left as it was.
    if (hasScriptRow() && m_plan->script() == ScriptAction::Write) {
        Written& row = m_written[0];
        if (result.scriptWritten)
            row.outcome = Outcome::Written;
        else if (!failure(std::string(kMenuScriptFileName), row))
            row.outcome = Outcome::LeftAsItWas;
    }
    const std::vector<PlannedPage>& pages = m_plan->pages();
    for (std::size_t i = 0; i < pages.size(); ++i) {
        if (pages[i].action != PageAction::Update)
            continue;
        Written& row = m_written[first + i];
        // Example: with a script row and stoppedAt 2, pages 0 and 1 (rows 1 and 2) become Written
        // or Failed, and pages from 2 on are left as they were. npos leaves no page out.
        if (i >= stoppedAt)
            row.outcome = Outcome::LeftAsItWas;
        else if (!failure(pages[i].path, row))
            row.outcome = Outcome::Written;
    }
    // Only the Action and Reason columns change; the page names stay as they were.
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, ActionColumn), index(rowCount() - 1, ReasonColumn));
}

int PublishPlanModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !m_plan)
        return 0;
    return static_cast<int>(m_plan->pages().size()) + (hasScriptRow() ? 1 : 0);
}

int PublishPlanModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : ColumnCount;
}

bool PublishPlanModel::isScriptRow(int row) const {
    return row == 0 && hasScriptRow();
}

const PlannedPage& PublishPlanModel::page(int row) const {
    // Precondition: row is a valid row that is not the script's. With a script row, row 1 maps to
    // pages()[0].
    return m_plan->pages()[static_cast<std::size_t>(row - (hasScriptRow() ? 1 : 0))];
}

QString PublishPlanModel::pageText(int row) const {
    return isScriptRow(row) ? toQt(kMenuScriptFileName) : toQt(page(row).path);
}

QString PublishPlanModel::actionText(int row) const {
    const bool script = isScriptRow(row);
    // An outcome of Planned falls through to the plan's text below.
    if (!m_written.empty()) {
        switch (m_written[static_cast<std::size_t>(row)].outcome) {
        case Outcome::Written:
            return script ? tr("written") : tr("updated");
        case Outcome::Failed:
            return tr("not written");
        case Outcome::LeftAsItWas:
            return tr("left as it was");
        case Outcome::Planned:
            break;
        }
    }
    return script ? plannedText(m_plan->script()) : plannedText(page(row).action);
}

QString PublishPlanModel::reasonText(int row) const {
    // Written and Planned outcomes keep the plan's reason.
    if (!m_written.empty()) {
        const Written& written = m_written[static_cast<std::size_t>(row)];
        if (written.outcome == Outcome::Failed)
            return toQt(written.reason);
        if (written.outcome == Outcome::LeftAsItWas)
            return tr("publishing was cancelled");
    }
    return isScriptRow(row) ? toQt(m_plan->scriptReason()) : toQt(page(row).reason);
}

QVariant PublishPlanModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The display and tooltip roles get the same text; every other role gets nothing.
    if (role != Qt::DisplayRole && role != Qt::ToolTipRole)
        return {};
    switch (index.column()) {
    case PageColumn:
        return pageText(index.row());
    case ActionColumn:
        return actionText(index.row());
    case ReasonColumn:
        return reasonText(index.row());
    default:
        return {};
    }
}

QVariant PublishPlanModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case PageColumn:
        return tr("Page");
    case ActionColumn:
        return tr("What happens");
    case ReasonColumn:
        return tr("Why");
    default:
        return {};
    }
}

} // namespace tarvinex::ui
