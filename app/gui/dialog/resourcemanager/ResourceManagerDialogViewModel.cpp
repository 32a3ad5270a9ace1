/*
 * Keeps the state of each resource package and changes it from three sources: the user's card
 * choices, progress signals from GameStateModel, and a timer that reads the patch state again. A
 * package whose status differs from its initialStatus is an unsaved choice; download events write
 * both fields, so they do not count as one. init loads the packages and starts the signals and the
 * timer, rebuildOverview derives cards, totals and the space check for the delegate, and
 * applyChanges writes the statuses back. After shutdown there is no delegate, and the load, choice
 * and progress handlers publish nothing more.
 */
#include "ResourceManagerDialogViewModel.h"

#include "ControlStyle.h"
#include "DiskUtil.h"
#include "GameRegularModel.h"
#include "GameStateModel.h"
#include "KivToast.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "T559Model.h"

#include <QTimer>

#include <algorithm>
#include <unordered_set>

#include <spdlog/spdlog.h>

namespace {

using Status = ResourcePackageStatus;

constexpr int kToastWarning = 2;

int number(Status status)
{
    return static_cast<int>(status);
}

bool sameKeyIgnoringCase(const std::string &key, const QString &other)
{
    // An empty name stands for no active package and must match nothing.
    return !other.isEmpty() && QString::fromStdString(key).compare(other, Qt::CaseInsensitive) == 0;
}

// The packages that are or will be present.
bool isSelected(Status status)
{
    // Decides which sizes enter selectedBytes, so marking a downloaded package for deletion lowers
    // the shown size at once.
    return status == Status::kDownloaded || status == Status::kWaiting
           || status == Status::kDownloading || status == Status::kRequired;
}

} // namespace

ResourceManagerDialogViewModel::ResourceManagerDialogViewModel(Delegate *delegate)
    : m_delegate(delegate)
{}

ResourceManagerDialogViewModel::~ResourceManagerDialogViewModel() = default;

// The switch has no default case, which lets a compiler warn when a status is added without a
// mapping. A value outside the enumeration ends up as kCardNotDownloaded.
CardActionState ResourceManagerDialogViewModel::actionFor(ResourcePackageStatus status)
{
    switch (status) {
    case Status::kRequired:
        return CardActionState::kCardRequired;
    case Status::kDeleting:
        return CardActionState::kCardPendingDelete;
    case Status::kWaiting:
        return CardActionState::kCardWaiting;
    case Status::kDownloading:
        return CardActionState::kCardDownloading;
    case Status::kDownloaded:
        return CardActionState::kCardDownloaded;
    case Status::kNotDownloaded:
        break;
    }
    return CardActionState::kCardNotDownloaded;
}

// The object must already be owned by a shared_ptr. Otherwise weak_from_this is empty and each
// progress signal would be dropped without notice, which is why this work is not done in the
// constructor.
void ResourceManagerDialogViewModel::init(int appId)
{
    m_shutDown = false;
    m_appId = appId;
    // Requested ahead of the load below, which takes the package names and key lists from the same
    // model.
    ModelProvider::getModel<T559Model>()->fetchLauncherConfig();
    // Passing this as context ends the connection together with the object. The lock keeps the
    // object alive while the handler runs and calls out to the delegate.
    connect(
        ModelProvider::getModel<GameStateModel>().get(), &GameStateModel::sigSyncFenbaoState, this,
        [weak = weak_from_this()](int gameId, const QString &name, qint64 totalSize, float pct,
                                  int stepCur, int stepTotal, bool finish, const QString &) {
            if (const auto self = weak.lock())
                self->onFenbaoProgress(gameId, name, totalSize, pct, stepCur, stepTotal, finish);
        });
    loadResourceOverviewFromLocalAndRemote();
    // A repeated init replaces the timer, so that two of them do not reconcile side by side.
    if (m_reconcileTimer) {
        m_reconcileTimer->stop();
        m_reconcileTimer->deleteLater();
    }
    m_reconcileTimer = new QTimer(this);
    connect(m_reconcileTimer, &QTimer::timeout, this,
            &ResourceManagerDialogViewModel::reconcileFromPatchConf);
    m_reconcileTimer->start(m_reconcileIntervalMs);
}

void ResourceManagerDialogViewModel::shutdown()
{
    // The changed token makes a load that is still under way discard its result.
    ++m_loadToken;
    m_shutDown = true;
    m_delegate = nullptr;
    if (m_reconcileTimer) {
        m_reconcileTimer->stop();
        m_reconcileTimer->deleteLater();
    }
    // This cuts the object's own outgoing signals; the incoming ones from GameStateModel are cut
    // separately below.
    disconnect();
    if (const auto gameState = ModelProvider::getModel<GameStateModel>())
        gameState->disconnect(this);
}

QString ResourceManagerDialogViewModel::gameRoot() const
{
    return ModelProvider::getModel<RepositoryModel>()->installPath(m_appId);
}

void ResourceManagerDialogViewModel::loadResourceOverviewFromLocalAndRemote()
{
    // Each load takes its own number. If the number has changed once the files are read, a newer
    // load or shutdown has overtaken this one, and its results are dropped.
    const int token = ++m_loadToken;
    const QString root = gameRoot();
    if (root.isEmpty()) {
        spdlog::warn("[resource-mgr] game root is empty, appId={}", m_appId);
        if (!isActive())
            return;
        m_delegate->onOverview(0, 0, 0, false);
        m_delegate->onCoreCards({});
        m_delegate->onExtendedCards({});
        return;
    }
    const PatchConfLists lists = readPatchState(root);
    const auto sizes = readPackageSizes(root);
    if (!isActive() || token != m_loadToken)
        return;

    const auto title = ModelProvider::getModel<T559Model>();
    const auto names = title->getPackageNameTable();
    const QStringList coreKeys = title->getDownloadPackageKeys();
    const QStringList optionalKeys = title->getOptionalPackageKeys();
    std::vector<ResourcePackageInfo> infos;
    // Category 0 is core and 1 is optional. Only the first core key is required: with core keys
    // "a", "b" and "c" that is "a". coreKeys.first() is evaluated only while looping over the core
    // keys, so the list cannot be empty there. A key without an entry in the name table is
    // displayed as the key itself.
    const auto addInfos = [&](const QStringList &keys, int category) {
        for (const QString &key : keys) {
            ResourcePackageInfo info;
            info.key = key.toStdString();
            const auto name = names.find(info.key);
            info.displayName = name != names.end() ? name->second : info.key;
            info.category = category;
            info.isRequired
                = category == 0 && key.compare(coreKeys.first(), Qt::CaseInsensitive) == 0;
            infos.push_back(std::move(info));
        }
    };
    addInfos(coreKeys, 0);
    addInfos(optionalKeys, 1);
    const QString activePackage
        = ModelProvider::getModel<GameRegularModel>()->currentPackage(m_appId);
    buildPackageStates(infos, sizes, lists, activePackage);
}

// Starts a new baseline in which status equals initialStatus for each package, so choices not yet
// applied are lost.
void ResourceManagerDialogViewModel::buildPackageStates(
    const std::vector<ResourcePackageInfo> &infos,
    const std::unordered_map<std::string, std::int64_t> &sizes, const PatchConfLists &lists,
    const QString &activePackage)
{
    if (!isActive())
        return;
    // A negative value means the disk has not been asked yet. The answer is kept for later builds
    // and overviews, and a negative answer becomes 0.
    if (m_freeBytes < 0)
        m_freeBytes = std::max<qint64>(0, Util::getDiskStatus(gameRoot()));
    m_packages.clear();
    m_progress.clear();
    m_coreKeys.clear();
    m_optionalKeys.clear();
    for (const ResourcePackageInfo &info : infos) {
        // The first occurrence wins. Core packages come first in infos, so a key on both lists
        // stays core and gets one card.
        if (info.key.empty() || m_packages.count(info.key))
            continue;
        // Within the loop body this local hides the isActive() method. It tells whether this is
        // the package GameRegularModel reports as current.
        const bool isActive = sameKeyIgnoringCase(info.key, activePackage);
        Status status = Status::kNotDownloaded;
        // The order decides for a package that is on several lists: one on both deleting_list and
        // pkg_name_list becomes kDeleting. Being on downloading_list is not enough for
        // kDownloading; unless it is the current package, it becomes kWaiting.
        if (info.isRequired)
            status = Status::kRequired;
        else if (lists.deleting_list.count(info.key))
            status = Status::kDeleting;
        else if (isActive)
            status = Status::kDownloading;
        else if (lists.downloading_list.count(info.key) || lists.waiting_list.count(info.key))
            status = Status::kWaiting;
        else if (lists.pkg_name_list.count(info.key))
            status = Status::kDownloaded;

        ResourcePackageState state;
        state.initialStatus = state.status = status;
        const auto size = sizes.find(info.key);
        state.sizeBytes = size != sizes.end() ? size->second : 0;
        state.isRequired = info.isRequired;
        state.category = info.category;
        state.displayName = info.displayName.empty() ? info.key : info.displayName;
        m_packages.emplace(info.key, state);
        // Progress is a fraction from 0 to 1. It is read only for required and downloading
        // packages, so a downloaded one can start at 0. A required package counts as complete
        // unless it is the current download.
        m_progress[info.key] = info.isRequired && !isActive ? 1.0f : 0.0f;
        (info.category == 0 ? m_coreKeys : m_optionalKeys).push_back(info.key);
    }
    rebuildOverview(true);
}

// Works everything out again from m_packages and m_progress, so callers must update those and
// m_unsaved first: onOverview makes the dialog look at the unsaved state. With refreshCards false
// only the totals are sent, because the progress handlers have already updated the affected card
// through publishCardProgress.
void ResourceManagerDialogViewModel::rebuildOverview(bool refreshCards)
{
    if (!isActive())
        return;
    ResourceOverview overview;
    overview.freeBytes = std::max<std::int64_t>(0, m_freeBytes);
    const auto cardsOf = [&](const std::vector<std::string> &keys, int category) {
        std::vector<ResourceCardInfo> cards;
        for (const std::string &key : keys) {
            const auto entry = m_packages.find(key);
            if (entry == m_packages.end())
                continue;
            const ResourcePackageState &state = entry->second;
            ResourceCardInfo card;
            card.key = key;
            card.displayName = state.displayName;
            card.category = category;
            card.sizeBytes = state.sizeBytes;
            card.isRequired = state.isRequired;
            card.action = actionFor(state.status);
            // A package of 2000 bytes at 0.25 gives 500. A missing progress entry counts as 0.
            const auto progressed = [&] {
                const auto progress = m_progress.find(key);
                const float fraction = progress != m_progress.end() ? progress->second : 0.0f;
                return static_cast<std::int64_t>(static_cast<float>(state.sizeBytes) * fraction);
            };
            switch (state.status) {
            case Status::kDeleting:
            case Status::kNotDownloaded:
                card.downloadedBytes = 0;
                break;
            case Status::kDownloaded:
            case Status::kWaiting:
                card.downloadedBytes = state.sizeBytes;
                break;
            case Status::kDownloading:
                card.downloadedBytes = progressed();
                break;
            case Status::kRequired:
                // A required core package can itself be downloading, so its card follows the
                // progress instead of showing the full size.
                card.downloadedBytes = category == 0 ? progressed() : state.sizeBytes;
                break;
            }
            overview.totalBytes += state.sizeBytes;
            if (isSelected(state.status))
                overview.selectedBytes += state.sizeBytes;
            cards.push_back(std::move(card));
        }
        return cards;
    };
    overview.coreCards = cardsOf(m_coreKeys, 0);
    overview.extendedCards = cardsOf(m_optionalKeys, 1);

    // Projects the free space after all pending work. Waiting and downloading packages cost their
    // full size and deletions give theirs back. With 10 GiB free, 6 waiting, 5 downloading and 3
    // deleting, 10 - 6 - 5 + 3 leaves 2, which is enough; without the deletion the result is -1.
    std::int64_t left = overview.freeBytes;
    for (const auto &[key, state] : m_packages) {
        switch (state.status) {
        case Status::kWaiting:
        case Status::kDownloading:
            left -= state.sizeBytes;
            break;
        case Status::kDeleting:
            left += state.sizeBytes;
            break;
        // A required package costs its full size until its progress reaches 1; a missing entry is
        // treated as incomplete.
        case Status::kRequired: {
            const auto progress = m_progress.find(key);
            if (progress == m_progress.end() || progress->second < 1.0f)
                left -= state.sizeBytes;
            break;
        }
        case Status::kDownloaded:
        case Status::kNotDownloaded:
            break;
        }
    }
    // A remainder of exactly 0 still fits.
    overview.insufficientSpace = left < 0;

    m_overview = std::move(overview);
    m_delegate->onOverview(m_overview.selectedBytes, m_overview.totalBytes, m_overview.freeBytes,
                           m_overview.insufficientSpace);
    if (refreshCards) {
        m_delegate->onCoreCards(m_overview.coreCards);
        m_delegate->onExtendedCards(m_overview.extendedCards);
    }
}

// Comparing all packages, instead of setting the flag on each choice, lets an undone choice clear
// it: removing a downloaded package and then keeping it ends with kDownloaded in both fields.
bool ResourceManagerDialogViewModel::recomputeUnsaved()
{
    m_unsaved = std::any_of(m_packages.begin(), m_packages.end(), [](const auto &entry) {
        return entry.second.status != entry.second.initialStatus;
    });
    return m_unsaved;
}

void ResourceManagerDialogViewModel::applyNextActionStatus(const QString &pkg, int nextUi)
{
    if (!isActive())
        return;
    const std::string key = pkg.toStdString();
    const auto entry = m_packages.find(key);
    if (entry == m_packages.end() || entry->second.status == Status::kRequired)
        return;
    ResourcePackageState &state = entry->second;
    const Status previous = state.status;
    const Status initial = state.initialStatus;
    // An unrecognised nextUi leaves this value in place and so returns the package to its initial
    // status.
    Status next = initial;
    if (nextUi == static_cast<int>(NextActionState::kNextKeep)) {
        // Keeping queues a package that was absent, queued or being deleted. One that was
        // downloaded or downloading goes back to that status.
        if (initial == Status::kNotDownloaded || initial == Status::kWaiting
            || initial == Status::kDeleting)
            next = Status::kWaiting;
    } else if (nextUi == static_cast<int>(NextActionState::kNextRemove)) {
        // Removal marks for deletion what was downloaded, or what began as kDeleting and had been
        // switched to kWaiting. Starting from kDeleting, keep and then remove gives kWaiting and
        // kDeleting again, with nothing unsaved. A package that began as queued or downloading
        // becomes kNotDownloaded.
        if (initial == Status::kDownloaded
            || (initial == Status::kDeleting && previous == Status::kWaiting))
            next = Status::kDeleting;
        else
            next = Status::kNotDownloaded;
    }
    state.status = next;
    recomputeUnsaved();
    spdlog::info("[resource-mgr] action pkg={} initial={} prev={} next_ui={} new={} unsaved={}",
                 key, number(initial), number(previous), nextUi, number(next), m_unsaved);
    rebuildOverview(true);
}

// percent runs from 0 to 100 while m_progress holds 0 to 1, so callers convert. The delegate is
// used unchecked, so callers must have passed isActive first.
void ResourceManagerDialogViewModel::publishCardProgress(const std::string &key,
                                                         ResourcePackageStatus status,
                                                         float percent)
{
    m_delegate->onCardProgress(QString::fromStdString(key), static_cast<int>(actionFor(status)),
                               percent);
}

// Called when a waiting package starts to download, so that no other optional or non-required core
// package stays in kDownloading. One at 0.9999 or above is taken as finished even though no finish
// report came. One at 0.95 returns to kWaiting, keeps its fraction and shows 95 percent.
void ResourceManagerDialogViewModel::settleDownloadingOthers(const std::string &reporting)
{
    for (auto &[key, state] : m_packages) {
        if (key == reporting || state.isRequired || state.status != Status::kDownloading)
            continue;
        const auto progress = m_progress.find(key);
        const float fraction = progress != m_progress.end() ? progress->second : 0.0f;
        if (fraction >= 0.9999f) {
            state.initialStatus = state.status = Status::kDownloaded;
            m_progress[key] = 1.0f;
            spdlog::info("[resource-mgr] guard upgrade: pkg={} pct={} -> kDownloaded (finish "
                         "protocol missing)",
                         key, fraction);
            publishCardProgress(key, state.status, 100.0f);
        } else {
            state.initialStatus = state.status = Status::kWaiting;
            spdlog::info("[resource-mgr] guard: pkg={} reverted from kDownloading to kWaiting, new "
                         "active={}",
                         key, reporting);
            publishCardProgress(key, state.status, fraction * 100.0f);
        }
    }
}

// Apart from surrounding spaces, the name must match the key exactly, including case. Reports for
// another game or an unknown package are ignored, and the two step numbers are not used.
void ResourceManagerDialogViewModel::onFenbaoProgress(int appId, const QString &name,
                                                      qint64 totalSize, float fraction, int, int,
                                                      bool finished)
{
    if (!isActive() || appId != m_appId)
        return;
    const std::string key = name.trimmed().toStdString();
    const auto entry = m_packages.find(key);
    if (entry == m_packages.end())
        return;
    ResourcePackageState &state = entry->second;

    // Either sign of completion is enough, so a full fraction without the finish flag still
    // completes the package. A required package stays kRequired, which keeps it locked against
    // user choices.
    if (finished || fraction >= 1.0f) {
        const Status previous = state.status;
        const Status done = state.isRequired ? Status::kRequired : Status::kDownloaded;
        state.initialStatus = state.status = done;
        // A reported size replaces the one found at load time; 0 or less keeps the old value.
        if (totalSize > 0)
            state.sizeBytes = totalSize;
        m_progress[key] = 1.0f;
        recomputeUnsaved();
        spdlog::info("[resource-mgr] fenbao finish pkg={} prev={} new={} initial={} by_finish={} "
                     "by_pct={}",
                     key, number(previous), number(done), number(state.initialStatus), finished,
                     fraction >= 1.0f);
        publishCardProgress(key, done, 100.0f);
        rebuildOverview(false);
        return;
    }
    // The first report for a queued package starts it. There is no return here, so the same report
    // goes on to record its progress below, after the other packages have been settled.
    if (state.status == Status::kWaiting) {
        const Status previous = state.status;
        state.initialStatus = state.status = Status::kDownloading;
        recomputeUnsaved();
        spdlog::info("[resource-mgr] fenbao start pkg={} prev={} new={} initial={}", key,
                     number(previous), number(state.status), number(state.initialStatus));
        settleDownloadingOthers(key);
    }
    // An unfinished report for a package in any other status is ignored, so a late one does not
    // undo a removal the user has just chosen.
    if (state.status == Status::kDownloading || state.status == Status::kRequired) {
        if (totalSize > 0)
            state.sizeBytes = totalSize;
        // A fraction of 0.42 is stored as it is and reaches the card as 42. Negative values become
        // 0; values from 1 upwards were handled by the completion branch.
        const float progress = std::clamp(fraction, 0.0f, 1.0f);
        m_progress[key] = progress;
        publishCardProgress(key, state.status, progress * 100.0f);
        rebuildOverview(false);
    }
}

// Catches completed downloads that no signal reported. It works in one direction: a package on
// pkg_name_list moves up to kDownloaded, but one missing from the list is not moved down. Packages
// in kDeleting are skipped, so a pending removal survives each tick.
void ResourceManagerDialogViewModel::reconcileFromPatchConf()
{
    if (!isActive())
        return;
    const QString root = gameRoot();
    if (root.isEmpty())
        return;
    const PatchConfLists lists = readPatchState(root);
    bool changed = false;
    for (auto &[key, state] : m_packages) {
        if (state.isRequired || !lists.pkg_name_list.count(key)
            || state.status == Status::kDownloaded || state.status == Status::kDeleting)
            continue;
        state.initialStatus = state.status = Status::kDownloaded;
        m_progress[key] = 1.0f;
        spdlog::info("[resource-mgr] reconcile upgrade: pkg={} -> kDownloaded (patch_conf says "
                     "downloaded)",
                     key);
        publishCardProgress(key, state.status, 100.0f);
        changed = true;
    }
    // The totals are rebuilt once after the loop, and a tick without changes sends nothing to the
    // delegate.
    if (changed) {
        recomputeUnsaved();
        rebuildOverview(false);
    }
}

// Produces lists that buildPackageStates can read back. Required packages are stored among the
// downloaded ones, and kNotDownloaded is expressed by being on no list. A stored kDownloading
// returns as kWaiting unless the package is still the current one.
bool ResourceManagerDialogViewModel::savePatchState()
{
    const QString root = gameRoot();
    if (root.isEmpty())
        return true;
    PatchConfLists lists;
    for (const auto &[key, state] : m_packages) {
        switch (state.status) {
        case Status::kDownloaded:
        case Status::kRequired:
            lists.pkg_name_list.insert(key);
            break;
        case Status::kWaiting:
            lists.waiting_list.insert(key);
            break;
        case Status::kDownloading:
            lists.downloading_list.insert(key);
            break;
        case Status::kDeleting:
            lists.deleting_list.insert(key);
            break;
        case Status::kNotDownloaded:
            break;
        }
    }
    return writePatchState(root, lists);
}

void ResourceManagerDialogViewModel::applyChanges()
{
    const auto gameState = ModelProvider::getModel<GameStateModel>();
    // The download is suspended around the write, so that the two do not overlap. It is resumed
    // before the result is checked; returning first on a failure would leave it suspended.
    gameState->suspendDownload(m_appId);
    const bool written = savePatchState();
    gameState->resumeFromSuspendDownload(m_appId);
    // After a failed write m_unsaved keeps its value and the dialog stays open, so the same
    // choices can be applied again.
    if (!written) {
        KivToast::instance()->showToast(kToastWarning, kivTr("operation-failed"));
        return;
    }
    m_unsaved = false;
    if (isActive())
        m_delegate->closeDialog();
}
