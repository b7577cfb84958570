/*
 * Runs one Work at a time on a QThread that each start creates. The Work gets a Progress callback
 * that emits progressed and reports cancel() through the atomic m_cancel. The thread's finished
 * signal is handled in this object's thread, where ended deletes the thread and emits finished
 * with the error the work left.
 */
#include "ui/common/background_task.h"

#include <QThread>
#include <exception>
#include <utility>

namespace tarvinex::ui {

BackgroundTask::BackgroundTask(QObject* parent) : QObject(parent) {}

BackgroundTask::~BackgroundTask() {
    stop();
}

void BackgroundTask::start(Work work) {
    Q_ASSERT(!m_thread);
    m_cancel = false;
    m_error.clear();
    m_thread = QThread::create([this, work = std::move(work)] {
        const Progress progress = [this](std::size_t done, std::size_t total) {
            Q_EMIT progressed(done, total);
            return !m_cancel.load();
        };
        // Nothing may leave the thread: an exception there ends the program.
        try {
            work(progress);
        } catch (const std::exception& e) {
            m_error = QString::fromStdString(e.what());
        } catch (...) {
            m_error = QStringLiteral("Unknown error");
        }
    });
    const quint64 run = ++m_run;
    // stop() raises m_run and deletes the thread itself, so this handler skips ended() for a run
    // that is no longer current.
    connect(m_thread, &QThread::finished, this, [this, run] {
        if (run == m_run)
            ended();
    });
    m_thread->start();
}

void BackgroundTask::cancel() {
    m_cancel = true;
}

void BackgroundTask::stop() {
    if (!m_thread)
        return;
    cancel();
    ++m_run;
    m_thread->wait();
    delete std::exchange(m_thread, nullptr);
}

void BackgroundTask::ended() {
    QThread* thread = std::exchange(m_thread, nullptr);
    thread->wait();
    delete thread;
    Q_EMIT finished(m_error);
}

} // namespace tarvinex::ui
