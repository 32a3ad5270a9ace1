// The K204 title's registry models, one per edition: the only contact between the title's pages,
// the worker managers and the edition's pipeline manager. Requests and results travel as the
// model's signals (automatic connections, so they cross threads queued); the model keeps the few
// values both sides read.
#pragma once

#include "Model.h"

#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>

class K204Model : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 26;

    // A new model of one of the four editions' model ids (26–29) for the registry; null otherwise.
    static std::shared_ptr<K204Model> createOfId(int modelId);
    // The model of an edition: 1, 2 and 3 give models 27, 28 and 29, anything else model 26.
    static std::shared_ptr<K204Model> modelForEdition(int edition);
    // The model of a game id: 28, 46, 62 and 64 give editions 0 to 3, anything else edition 0.
    static std::shared_ptr<K204Model> modelForGameId(int gameId);

    // A desktop shortcut for the edition's game, through the client's install management.
    virtual void createDesktopShortcut();
    // Removes the edition's data folder recursively; false when it does not exist.
    virtual bool clearWriteLocation();
    virtual int edition() const { return 0; }

    void init() override;
    void uninit() override;

    // On the worker thread: end the edition's running title client, clear patchOnly, then start
    // the edition's pipeline (initData: state 1) or idle it (initPureData: state 0), so neither
    // runs beside an old title.
    void initData();
    void initPureData();

    // Stores the running title's window and gives it to the edition's manager.
    void setGameWinId(quint64 id);
    quint64 gameWinId() const { return m_gameWinId; }
    void setPatchFromGame(bool fromGame);
    // False for editions other than 0.
    bool isPatchFromGame() const;
    void setSwitchVersionPending(bool pending);
    // False for editions other than 0.
    bool isSwitchVersionPending() const;

    // Fetches the title's GPU configuration; sigGPUConfigAck(true) follows every reply, and a
    // reply without error replaces the black-listed adapters.
    void requestGpuConfig();
    // Whether the machine's graphics adapter is black-listed (case ignored); false without one.
    bool isGpuBlacklisted() const;
    bool hasBlackGpus() const;

    // Set by the title's page just before sigGamePatchOnly.
    std::atomic<bool> patchOnly{false};

signals:
    void sigGamePatchOnly();
    void sigGamePatchOnlyFinish();
    void sigStartPatch();
    void sigPauseOrContinueDownload(bool pause);
    void sigCancelDownload(bool isOnDowngradeMode);
    void sigLogoutCancelDownload();
    void sigGameButtonAction();
    void sigGameUpdate();
    void sigPatchInit();
    void sigExtendDownloadInit();
    void sigStartGame();
    void sigFailureHandle(bool cancel, int code);
    void sigInit();
    void sigInitOnce();
    void sigClearGameProgress();
    void sigTerminateGame();
    void sigT8SwitchVersion(bool show);
    void sigPureInit();
    void sigCancelDownloadAck();
    void sigFailMsg(int code, QString text);
    void sigFailCode(int code);
    void sigRepairFromCrash();
    void sigPatchFromGame(QString payload);
    void sigPatchTimeout();
    void sigPatchFatalError();
    void sigPatchComplete();
    void sigPatchFail(QString text);
    void sigDLPrepareInit();
    void sigCAUpdate(int value);
    void sigSpeedDesc(QString text);
    void sigProgressDescUpdate(QString text);
    void sigInitDataFinish(int gameId);
    // The title button's state as the pipeline sets it (3: a patch is needed).
    void sigButtonState(int state);
    void sigArrowHide(int value);
    void sigProgressUpdate(float progress, QString text, float percent = -1);
    void sigSpeedUpdate(QString text);
    void sigLeftTimeUpdate(QString text);
    void sigExtendDownloadFromGame(QString payload);
    void sigExtendDownloadStart();
    void sigExtendDownloadComplete();
    void sigExtendDownloadRetry(QString desc);
    void sigChuangdangDownloadStart();
    void sigChuangdangDownloadComplete();
    // A repair of the edition's installation began; it ended with `code` and its text.
    void sigStartRepair();
    void sigRepairResult(int code, QString text);
    void sigInitAction();
    void sigStateEnter(int state);
    void sigStateLeave(int state);
    void sigDownloadAction(int action);
    void sigIsInstalled();
    void sigAboutToPatch();
    void sigLimitDownloadSpeed(bool isLimited, int speed);
    void sigDownloadSpeedLimitChanged(bool isLimited, int speed);
    // From the extractor the edition's install worker started (`senderPid`).
    void sigInstall7zStatus(int status, int value, quint32 senderPid);
    void sigInstall7zProgress(int percent, quint32 senderPid);
    void sigConfirmRepair();
    void sigGPUConfig(int game);
    void sigGPUConfigAck(bool done);
    // The edition configuration stopped the title's process (the manager's download action
    // becomes 10). Emitted on the stopping thread.
    void sigGameProcessStopped();

private:
    // Ends every running title client of the edition (logged), as both starts do first.
    void killTitleClient();

    std::atomic<quint64> m_gameWinId{0};
    std::atomic<bool> m_switchVersionPending{false};
    bool m_patchFromGame = false;
    mutable QMutex m_lock;
    // Written on the reply's thread, read by the pages.
    mutable QMutex m_gpuLock;
    QStringList m_blackGpus;
};

class K204PTRModel : public K204Model
{
public:
    static constexpr int kModelId = 27;
    int edition() const override { return 1; }
};

class K204OctModel : public K204Model
{
public:
    static constexpr int kModelId = 28;
    int edition() const override { return 2; }
};

class K204TwoModel : public K204Model
{
public:
    static constexpr int kModelId = 29;
    int edition() const override { return 3; }
};
