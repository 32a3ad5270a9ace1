// State 5: the download. The edition's download worker fetches the blocks of the task list into
// a list that this state shares with its own package writer, which writes them into the package
// files. The state shows the progress and speed, and hands the workers' outcomes to the manager.
//
// The state stays after leave until the download worker's job has ended (101) and the writer has
// quit (117); a newer download state that takes the edition's download worker over ends the old
// one's wait for it. The block list lives as long as a worker may still reach it.
#pragma once

#include "state/StateBase.h"

#include <QString>

#include <memory>

class WorkerDownload;
class WorkerWriteFile;
struct WorkerMessage;

class StateDownload : public StateBase
{
public:
    explicit StateDownload(StateHost *manager);
    ~StateDownload() override;

    void enter() override;
    void leave() override;
    void update() override;

    // Pause, cancel and logout: the transfer is cancelled and both workers stop; the state stays
    // current until they have quit.
    void stopWorkers() override;
    void applySpeedLimit() override;

    // The shared list of finished blocks and its lock.
    struct Blocks;

private:
    // The edition's download worker while this state is the one that uses it, else null.
    WorkerDownload *downloadWorker() const;
    // Returns true when the tick ends here.
    bool handleDownloadMessage(const WorkerMessage &message);
    bool handleWriterMessage(const WorkerMessage &message);
    void onBadData();

    WorkerDownload *m_download = nullptr;
    qint64 m_firstPackageSize = 0;
    bool m_downloadEnded = false;
    bool m_writerEnded = false;
    QString m_template;
    std::shared_ptr<Blocks> m_blocks;
    // After the list: the writer's thread has ended before the list can go.
    std::unique_ptr<WorkerWriteFile> m_writer;
};
