/*
 * Measures an installed game's folder, reports the space a move needs to the delegate, and runs
 * the move on a detached thread. init must come first: it sets the source path that checkSpace and
 * moveTo read, and starts the measurement on the thread pool. moveTo copies what the move needs
 * into a job owned by the thread, which shares only the control with the view model. Progress and
 * outcome travel back as signals while the view model still exists.
 */
#include "KivDataMoveDialogViewModel.h"

#include "DataMoveHold.h"
#include "DataMoveJournal.h"
#include "DataMoveRecords.h"
#include "DataMoveThreads.h"
#include "DiskUtil.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "Runner.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QThread>

#include <algorithm>
#include <thread>

#include <spdlog/spdlog.h>

namespace {

// Everything a move needs to finish, also when its dialog is gone.
struct DataMoveJob
{
    std::weak_ptr<KivDataMoveDialogViewModel> viewModel;
    std::shared_ptr<DataMoveControl> control;
    int gameId;
    QString source;
    QString destination;
    // The folders that moveTo made for the destination, outermost first.
    QStringList createdFolders;
    // 0 when the size was not yet known as the move began; progress then reads as 1 throughout.
    qint64 total;
};

float shareOf(qint64 copied, qint64 total)
{
    if (total <= 0)
        return 1.0f;
    // 25 of 100 bytes give 0.25; if the folder grew after it was measured, 120 of 100 give 1
    // rather than 1.2.
    return std::clamp(static_cast<float>(copied) / static_cast<float>(total), 0.0f, 1.0f);
}

void runMove(const DataMoveJob &job)
{
    qint64 copied = 0;
    int files = 0;
    // Each call adds its bytes to the running sum. The answer is false once a stop is requested or
    // the view model is gone, so an unfinished copy does not outlive its owner.
    const Util::CopyProgress progress = [&](qint64 bytes, const QString &) {
        copied += bytes;
        if (const auto viewModel = job.viewModel.lock())
            emit viewModel->sigUpdateMoveProgress(shareOf(copied, job.total));
        else
            return false;
        DataMoveHold::reach(DataMoveHold::Point::AfterFile, ++files);
        return !job.control->stop && !job.viewModel.expired();
    };
    const auto commit = [&] {
        DataMoveHold::reach(DataMoveHold::Point::BeforeCommit);
        // Flushed before the records change, so that they do not point to files still waiting in
        // memory. A failed flush is only logged; failed records make the commit fail.
        if (!Util::syncFileSystem(job.destination))
            SPDLOG_WARN("data move: cannot flush the file system of {}",
                        job.destination.toStdString());
        if (!applyMovedInstall(job.gameId, job.source, job.destination))
            return false;
        DataMoveHold::reach(DataMoveHold::Point::BeforeSourceRemoval);
        return true;
    };

    QtFileError error;
    QStringList leftovers;
    const bool moved
        = Util::moveDirectory(job.source, job.destination, progress, &error, {commit, &leftovers, &job.control->stop});
    if (!leftovers.isEmpty())
        SPDLOG_WARN("data move: {} entries stay in {}: {}", leftovers.size(),
                    job.source.toStdString(), leftovers.join(QStringLiteral(", ")).toStdString());
    if (moved) {
        SPDLOG_INFO("data move: game {} moved from {} to {}", job.gameId, job.source.toStdString(),
                    job.destination.toStdString());
    } else {
        DataMoveJournal::removeCreatedFolders(job.createdFolders);
        SPDLOG_WARN("data move: game {} not moved to {} ({}): {} {}", job.gameId,
                    job.destination.toStdString(), job.control->stop ? "stopped" : "failed",
                    static_cast<int>(error.code), error.text.toStdString());
    }

    // Ended only after the created folders are dealt with, so that a kill before this point still
    // finds the move recorded.
    DataMoveJournal::end(job.destination);

    if (const auto viewModel = job.viewModel.lock()) {
        // A stop that came too late does not hide a completed move: with moved true the finish
        // signal goes out even when the flag is set.
        if (!moved && job.control->stop)
            emit viewModel->sigMoveStoped();
        else
            emit viewModel->sigMoveFinish(moved, error);
    }
    RunningDataMoves::finished(job.control);
}

// The missing folders on the way to `path`, outermost first.
QStringList missingFolders(const QString &path)
{
    QStringList missing;
    // Climbs until a folder exists: for D:/Games/A/B with only D:/Games present, the result is
    // D:/Games/A, then D:/Games/A/B. A folder that is its own parent ends the climb, which would
    // otherwise never stop on an absent drive.
    for (QString folder = QDir::cleanPath(path); !QFileInfo::exists(folder);) {
        missing.prepend(folder);
        const QString parent = Util::parentPath(folder);
        if (parent == folder)
            break;
        folder = parent;
    }
    return missing;
}

} // namespace

std::shared_ptr<KivDataMoveDialogViewModel> KivDataMoveDialogViewModel::create(Delegate *delegate)
{
    return std::shared_ptr<KivDataMoveDialogViewModel>(
        new KivDataMoveDialogViewModel(delegate), [](KivDataMoveDialogViewModel *viewModel) {
            // The move thread locks the view model to emit and may thus drop the last reference.
            // deleteLater then leaves the deletion to the event loop of the object's own thread.
            if (viewModel->thread() == QThread::currentThread())
                delete viewModel;
            else
                viewModel->deleteLater();
        });
}

KivDataMoveDialogViewModel::KivDataMoveDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{
    static const bool registered = [] {
        // The move thread's signals reach the dialog's thread through queued connections, which
        // can copy an argument only if its type is registered.
        qRegisterMetaType<QtFileError>("QtFileError");
        qRegisterMetaType<QtFileError>("QtFileError&");
        return true;
    }();
    Q_UNUSED(registered)
}

KivDataMoveDialogViewModel::~KivDataMoveDialogViewModel() = default;

void KivDataMoveDialogViewModel::init(const ViewParams &params)
{
    m_gameId = params.value(QStringLiteral("game_id")).toInt();
    m_gameContentId = params.value(QStringLiteral("game_content_id")).toInt();
    if (const auto state = ModelProvider::getModel<GameStateModel>())
        m_sourcePath = state->getGameInstallDir(m_gameId);
    if (!m_sourcePath.isEmpty())
        measureSource();
}

void KivDataMoveDialogViewModel::measureSource()
{
    const std::weak_ptr<KivDataMoveDialogViewModel> self = weak_from_this();
    Runner::runInThreadPool([self, source = m_sourcePath] {
        const qint64 size = Util::directorySize(source);
        // The size is stored on the main thread, and the check is repeated there because an
        // earlier one returned without reporting.
        Runner::runInMainThread([self, size] {
            if (const auto viewModel = self.lock()) {
                viewModel->m_sourceSize = size;
                viewModel->checkSpace(viewModel->m_spacePath);
            }
        });
    });
}

bool KivDataMoveDialogViewModel::checkSpace(const QString &path)
{
    if (m_sourcePath.isEmpty())
        return false;
    m_spacePath = path;
    if (m_sourceSize < 0)
        return false;
    const qint64 required = m_sourceSize + kSpaceReserve;
    const qint64 free = Util::getDiskStatus(path.isEmpty() ? m_sourcePath : path);
    m_delegate->updateSpaceInfo(required, free);
    // A source of 1000000000 bytes needs 1104857600; exactly that many free bytes are not enough.
    return free > required;
}

bool KivDataMoveDialogViewModel::moveTo(const QString &destination)
{
    // Must be collected before mkpath, after which none of them would be missing. It also lets a
    // partly successful mkpath be undone.
    const QStringList created = missingFolders(destination);
    if (!QDir().mkpath(destination)) {
        DataMoveJournal::removeCreatedFolders(created);
        SPDLOG_WARN("data move: cannot create {}", destination.toStdString());
        return false;
    }
    if (!DataMoveJournal::begin({m_gameId, m_sourcePath, QDir::cleanPath(destination), created}))
        SPDLOG_WARN("data move: the move to {} cannot be recorded; a kill would leave its copy",
                    destination.toStdString());
    m_control = RunningDataMoves::add();
    DataMoveJob job{weak_from_this(),
                    m_control,
                    m_gameId,
                    m_sourcePath,
                    QDir::cleanPath(destination),
                    created,
                    std::max<qint64>(m_sourceSize, 0)};
    std::thread([job = std::move(job)] { runMove(job); }).detach();
    return true;
}

void KivDataMoveDialogViewModel::requestStop()
{
    // There is no control before the first moveTo, so an early request does nothing.
    if (m_control)
        m_control->stop = true;
}
