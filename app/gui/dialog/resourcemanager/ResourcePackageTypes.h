// The records of the resource manager: a package's status as the client derives it from the
// patcher's files and reports, the entry a load starts from, the per-package state and what one
// card shows.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Sizes are shown in GiB (and MiB below one GiB).
inline constexpr double kBytesPerGiB = 1024.0 * 1024.0 * 1024.0;
inline constexpr double kBytesPerMiB = 1024.0 * 1024.0;

// A package's status; log lines print the number.
enum class ResourcePackageStatus : int {
    kNotDownloaded = 0, // not in the game folder and not wanted
    kDownloaded = 1,    // present
    kWaiting = 2,       // wanted, queued for the patcher
    kDownloading = 3,   // the patcher is fetching it now
    kDeleting = 4,      // present but to be removed
    kRequired = 5,      // the first core package: always kept, never changed by the player
};

// What a card shows and which choice its button offers; there is no code 5.
enum class CardActionState : int {
    kCardRequired = 0,
    kCardPendingDelete = 1,
    kCardNotDownloaded = 2,
    kCardWaiting = 3,
    kCardDownloading = 4,
    kCardDownloaded = 6,
};

// The choice a card reports.
enum class NextActionState : int {
    kNextRemove = 2, // delete, or cancel a download
    kNextKeep = 3,   // download, or undo a deletion
};

// One entry of the list a load starts from.
struct ResourcePackageInfo
{
    std::string key;
    std::string displayName;
    int category = 0; // 0 core, 1 extended
    bool isRequired = false;
};

// One package: its status on disk (or as the patcher last reported it) and with the player's
// pending choice.
struct ResourcePackageState
{
    ResourcePackageStatus initialStatus = ResourcePackageStatus::kNotDownloaded;
    ResourcePackageStatus status = ResourcePackageStatus::kNotDownloaded;
    std::int64_t sizeBytes = 0;
    bool isRequired = false;
    int category = 0;
    std::string displayName; // never empty: the key stands in for a missing name
};

struct ResourceCardInfo
{
    std::string key;
    std::string displayName;
    int category = 0;
    std::int64_t sizeBytes = 0;
    std::int64_t downloadedBytes = 0;
    CardActionState action = CardActionState::kCardNotDownloaded;
    bool isRequired = false;
};

// What the dialog shows above and beside the cards.
struct ResourceOverview
{
    std::int64_t selectedBytes = 0; // packages that are or will be present
    std::int64_t totalBytes = 0;    // all listed packages
    std::int64_t freeBytes = 0;     // never negative
    bool insufficientSpace = false;
    std::vector<ResourceCardInfo> coreCards;
    std::vector<ResourceCardInfo> extendedCards;
};
