#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <cstddef>
#include <functional>

class QThread;

namespace tarvinex::ui {

// Work too long for the window's thread (a site's pages read and written) in a thread of its own,
// one work at a time, so that the window stays responsive and its Cancel is heard.
//
//   start(work) -> worker thread: work(progress) -> progress(done, total): progressed(), then
//   "go on?" (false once cancel() is asked) -> the work returns or throws -> finished(error) in
//   the window's thread
//
// The work shares nothing with the window while it runs: it gets copies of what it reads (the
// options, the tree) and keeps its results where the window reads them after finished().
class BackgroundTask : public QObject {
    Q_OBJECT

public:
    // Reports how far the work is; returns false when the work is to stop.
    using Progress = std::function<bool(std::size_t done, std::size_t total)>;
    using Work = std::function<void(const Progress& progress)>;

    explicit BackgroundTask(QObject* parent = nullptr);
    // Stops a running work first (see stop()).
    ~BackgroundTask() override;

    bool isRunning() const { return m_thread != nullptr; }
    // Starts work; nothing else may run.
    void start(Work work);
    // Asks the running work to stop: its next progress call answers false.
    void cancel();
    bool cancelAsked() const { return m_cancel.load(); }
    // Cancels, then waits for the work to return; its finished() is not sent.
    void stop();

Q_SIGNALS:
    // Sent from the work's thread at each progress call, before it learns whether to go on: a
    // receiver in the window's thread gets it queued, in order, before finished().
    void progressed(qulonglong done, qulonglong total);
    // In the window's thread once the work has returned: empty, or the message of what it threw.
    void finished(const QString& error);

private:
    void ended();

    QThread* m_thread = nullptr;
    quint64 m_run = 0; // counts the works started or stopped: a late end of an earlier one is
                       // not this one's
    std::atomic<bool> m_cancel{false};
    QString m_error; // written by the work's thread, read once it has ended
};

} // namespace tarvinex::ui
