// The numbers of a K204 edition's pipeline states, as the manager, its states and the models
// name them.
#pragma once

namespace StateId {
enum : int {
    Idle = 0,
    Init = 1,
    SelfUpdate = 2,
    JudgeInstall = 3,
    DLPrepare = 4,
    Download = 5,
    DLVerify = 6,
    Install = 7,
    Patch = 8,
    StartGame = 9,
    InstallSync = 10,
    ExtendDownload = 11,
};
} // namespace StateId
