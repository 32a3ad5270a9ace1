// What the numbered states ask of the pipeline that drives them (LauncherMgr implements it):
// moving the pipeline on, the results of the control and data states, the texts for the
// title's pages, and the few facts the states read. The managers' thread unless a call says
// otherwise.
#pragma once

#include "WindowBus.h"
#include "worker/ExtractorReports.h"

#include <QString>
#include <QStringList>

#include <memory>

class StateBase;

class StateHost
{
public:
    virtual int edition() const = 0;

    // Whether the state is the current one or the install-sync state beside it, and has not
    // been left: only then may its results move the pipeline.
    virtual bool isActive(const StateBase *state) const = 0;
    virtual StateBase *installSyncState() const = 0;
    virtual void finish(StateBase *state, int nextId) = 0;
    virtual void fail(StateBase *state, int code, const QString &msg, const QString &detail) = 0;
    // A state reports that all its workers have quit.
    virtual void onWorkerQuitFinish(StateBase *state) = 0;

    // The control states' results.
    virtual void onInitDataFail(StateBase *state) = 0;
    virtual void onInitDataFinish(StateBase *state) = 0;
    virtual void onSelfUpdateStateSlot(StateBase *state) = 0;
    virtual void onJudgeInstallFinish(StateBase *state, int result) = 0;
    virtual void notifyExtendDownloadInit() = 0;
    virtual void onExtendGameExit() = 0;

    // The data states' results.
    virtual void notifyDLPrepareInit() = 0;
    virtual void startInstallSync() = 0;
    virtual void setDownloadActive(bool active) = 0;
    virtual void notifyDownloadFail() = 0;
    virtual void onDownloadJobEnd(int finished) = 0;
    virtual void onDownloadComplete() = 0;
    virtual void onDlVerifyFail(StateBase *state, int code, const QString &msg,
                                const QString &files) = 0;
    virtual void onInstallSizeFail(StateBase *state, int code, const QString &msg,
                                   const QString &file) = 0;
    virtual void onInstallSyncQuitFinish() = 0;
    virtual void finishInstallSyncToExtend() = 0;
    virtual void notifyPatchInit() = 0;
    virtual void notifyPatchFailCode() = 0;
    virtual void onPatchCrashTimeout() = 0;
    virtual void onPatchCompleteSlot() = 0;

    // The texts for the title's pages.
    virtual void updateProgress(float progress, float percent, const QString &text) = 0;
    virtual void updateSpeed(const QString &text) = 0;
    virtual void updateInstallSyncDesc(float value, const QString &text) = 0;

    // The edition's message window, to which the title and the extractor report. Any thread.
    virtual HWND getMessageWindow() const = 0;
    // The extractor that the install-while-downloading worker runs (0: none). Any thread.
    virtual void setExtractor(quint32 pid, std::weak_ptr<ExtractorReports> reports) = 0;
    // The extractor's last progress in percent. Any thread.
    virtual float extractorProgress() const = 0;

protected:
    ~StateHost() = default;
};
