// A numbered state of a K204 edition's pipeline, driven by the edition's StateHost: entered
// once, updated on every tick of the manager, left once before the next state's enter. This base
// is the idle state (id 0). All operations run on the manager's thread.
#pragma once

#include "state/StateId.h"

#include <QString>

#include <memory>

class K204Model;
class LauncherConfig;
class StateHost;
class LauncherTools;

class StateBase
{
public:
    // The idle state of the edition's manager.
    explicit StateBase(StateHost *manager);
    // A state of the given id and name that does no work of its own.
    StateBase(StateHost *manager, int id, const QString &name, bool waitsForWorker = false);
    virtual ~StateBase() = default;
    StateBase(const StateBase &) = delete;
    StateBase &operator=(const StateBase &) = delete;

    // Each override calls the base first: the model's sigStateEnter / sigStateLeave, a log line
    // and a "LAUNCHER_STATE" report.
    virtual void enter();
    virtual void leave();
    // Advances the dots of the progress lines.
    virtual void update();
    // What the manager asks of particular states; the others ignore it.
    // The patch state switches its worker to the restart of the title client.
    virtual void setPatchOnly() {}
    // The download state stops its download and write workers and stays current until they
    // have quit (pause, cancel, logout).
    virtual void stopWorkers() {}
    // The download state re-applies the stored speed limit to its download worker.
    virtual void applySpeedLimit() {}
    // The install-sync state learns that every block has been downloaded.
    virtual void onDownloadComplete() {}

    int id() const { return m_id; }
    const QString &name() const { return m_name; }
    // The manager keeps the state after leave until it reports that its workers have quit.
    bool waitsForWorker() const { return m_waitsForWorker; }
    // Set by leave. A left state acts only on what ends its workers.
    bool hasLeft() const { return m_left; }

    // "", ".", "..", "..." as the dots advance.
    QString dotsText() const;
    // One dots step when more than the dots period has passed since the last one.
    void advanceDots(qint64 nowMs);

protected:
    StateHost *manager() const { return m_manager; }
    LauncherConfig *config() const { return m_config; }
    LauncherTools *tools() const { return m_tools; }
    int edition() const { return m_edition; }
    std::shared_ptr<K204Model> model() const;
    void report(const QString &text) const;
    void setWaitsForWorker(bool waits) { m_waitsForWorker = waits; }
    // Whether the manager still counts this state as running (current or beside the download)
    // and it has not been left: only then may its results move the pipeline.
    bool isActive() const;

private:
    const int m_id;
    const QString m_name;
    qint64 m_lastDotsTick = 0;
    int m_dots = 0;
    bool m_waitsForWorker;
    bool m_left = false;
    LauncherTools *m_tools;
    LauncherConfig *m_config;
    const int m_edition;
    StateHost *m_manager;
};
