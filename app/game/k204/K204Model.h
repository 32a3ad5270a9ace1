// The K204 title's registry models, one per edition: the contact between the title's pages and
// the edition's pipeline manager. This holds what the client's start-up and window messages use
// of them; the pipeline brings the rest.
#pragma once

#include "Model.h"

#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>

class K204Model : public QObject, public RespModel
{
    Q_OBJECT

public:
    static constexpr int kModelId = 26;

    // The model of an edition: 1, 2 and 3 give models 27, 28 and 29, anything else model 26.
    static std::shared_ptr<K204Model> modelForEdition(int edition);

    void init() override;
    void uninit() override;
    virtual int edition() const { return 0; }

    // Stores the running title's window and gives it to the edition's manager.
    void setGameWinId(quint64 id);
    quint64 gameWinId() const { return m_gameWinId; }
    void setPatchFromGame(bool fromGame);
    // False for editions other than 0.
    bool isPatchFromGame() const;

    // Set by the title's page just before sigGamePatchOnly.
    bool patchOnly = false;

signals:
    void sigGamePatchOnly();
    void sigGamePatchOnlyFinish();
    void sigT8SwitchVersion(bool show);
    void sigExtendDownloadFromGame(QString payload);
    void sigPatchFromGame(QString payload);
    void sigInstall7zProgress(int percent);
    void sigInstall7zStatus(int status, int value);
    // A repair of the edition's installation began; it ended with `code` and its text.
    void sigStartRepair();
    void sigRepairResult(int code, QString text);
    // The title button's state as the pipeline sets it (3: a patch is needed).
    void sigButtonState(int state);

private:
    quint64 m_gameWinId = 0;
    bool m_patchFromGame = false;
    mutable QMutex m_lock;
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
