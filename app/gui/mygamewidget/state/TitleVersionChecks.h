// The start road's version checks of two titles against files the server publishes: R418's patch
// list digest and P731's patch digest and engine version, each read against the install folder.
#pragma once

#include <QString>

namespace fsm {

enum class TitleVerdict {
    Start,
    // The button moves to Update through the update road's own step.
    Update,
    // P731 without its patch file: Update directly, the update mode off.
    UpdateDirect,
    // P731's patch matches: its engine information is fetched next.
    CheckEngine,
};

// `patchFile` relative to `folder`; empty: R418's default patch list.
TitleVerdict r418PatchVerdict(const QString &folder, QString patchFile, bool updateOnce,
                              const QString &published);
TitleVerdict p731PatchVerdict(const QString &folder, bool updateOnce, const QString &published);
TitleVerdict p731EngineVerdict(const QString &folder, bool updateOnce, const QString &published);

} // namespace fsm
