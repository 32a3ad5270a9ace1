// The package rules of the resource manager: which optional packages of the K6 title the game
// folder should hold. Loads the patcher's two files and the title's package lists, derives one
// status per package, applies the player's choices, follows the patcher's progress reports and a
// periodic re-read of patch_conf.json, and on Apply writes the wanted lists back and restarts the
// game's download so the patcher acts on them. GUI thread only.
#pragma once

#include "ResourcePackageFiles.h"
#include "ResourcePackageTypes.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

class QTimer;
class QWidget;

class ResourceManagerDialogViewModel
    : public QObject,
      public std::enable_shared_from_this<ResourceManagerDialogViewModel>
{
    Q_OBJECT

public:
    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void onCoreCards(const std::vector<ResourceCardInfo> &cards) = 0;
        virtual void onExtendedCards(const std::vector<ResourceCardInfo> &cards) = 0;
        virtual void onOverview(std::int64_t selectedBytes, std::int64_t totalBytes,
                                std::int64_t freeBytes, bool insufficientSpace)
            = 0;
        virtual void onCardProgress(const QString &key, int cardCode, float percent) = 0;
        virtual void confirmExit() = 0;
        virtual void closeDialog() = 0;
        virtual QWidget *dialogWidget() = 0;
    };

    static constexpr int kReconcileIntervalMs = 5000;

    // Made with shared ownership (the dialog is its only owner).
    explicit ResourceManagerDialogViewModel(Delegate *delegate);
    ~ResourceManagerDialogViewModel() override;

    // Binds the game: asks the title for its launcher configuration again, follows the patcher's
    // package reports, loads and starts the periodic re-read.
    void init(int appId);
    // Drops the delegate, stops the re-read and every later load and report.
    void shutdown();
    // Takes effect at the next init.
    void setReconcileInterval(int ms) { m_reconcileIntervalMs = ms; }

    void loadResourceOverviewFromLocalAndRemote();
    // The package map from a list (core packages first), the sizes, the patch lists and the
    // package the patcher fetches now (empty when none); then publishes the overview and cards.
    void buildPackageStates(const std::vector<ResourcePackageInfo> &infos,
                            const std::unordered_map<std::string, std::int64_t> &sizes,
                            const PatchConfLists &lists, const QString &activePackage);
    void rebuildOverview(bool refreshCards);
    // A card's choice (NextActionState); a choice starts again from the status on disk.
    void applyNextActionStatus(const QString &pkg, int nextUi);
    void onFenbaoProgress(int appId, const QString &name, qint64 totalSize, float fraction,
                          int stepCur, int stepTotal, bool finished);
    void reconcileFromPatchConf();
    // Suspends the game's download, writes the choice, resumes the download (or asks for a patch
    // run) and closes the dialog. When the write fails the choice stays pending, the dialog open
    // and a warning toast says so.
    void applyChanges();
    // Writes the current statuses as the four lists; true when written or when the game has no
    // folder to write into.
    bool savePatchState();
    bool hasUnsavedChanges() const { return m_unsaved; }
    // Not shut down and with a delegate: only then does it derive, change or publish statuses.
    bool isActive() const { return !m_shutDown && m_delegate; }

    static CardActionState actionFor(ResourcePackageStatus status);

    const std::unordered_map<std::string, ResourcePackageState> &packages() const
    {
        return m_packages;
    }
    const std::unordered_map<std::string, float> &progress() const { return m_progress; }
    const ResourceOverview &overview() const { return m_overview; }

private:
    QString gameRoot() const;
    void settleDownloadingOthers(const std::string &reporting);
    void publishCardProgress(const std::string &key, ResourcePackageStatus status, float percent);
    bool recomputeUnsaved();

    Delegate *m_delegate;
    int m_appId = 0;
    bool m_shutDown = false;
    int m_loadToken = 0;
    bool m_unsaved = false;
    std::int64_t m_freeBytes = -1;
    std::unordered_map<std::string, ResourcePackageState> m_packages;
    std::unordered_map<std::string, float> m_progress;
    ResourceOverview m_overview;
    // The keys of the last built list, core and extended, in display order.
    std::vector<std::string> m_coreKeys;
    std::vector<std::string> m_optionalKeys;
    QPointer<QTimer> m_reconcileTimer;
    int m_reconcileIntervalMs = kReconcileIntervalMs;
};
