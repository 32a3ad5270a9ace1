// The release of the process-wide core at the end of a case, and what outlives a release as it
// outlives it in a game (options, the signed-in player) set back, so that the next case starts as
// a newly loaded library.
#pragma once

#include "host_config.h"
#include "option_table.h"
#include "tolv_data_storage.h"
#include "tolv_imp.h"

#include <QCoreApplication>

#include <string>

// Every stored option back to its default.
inline void ResetStoredOptions(CTolvImp &core)
{
    for (const OptionRow &row : OptionRows()) {
        if (row.effect != OptionEffect::Store)
            continue;
        const char flag = row.defaultNumber != 0;
        const int number = row.defaultNumber;
        const std::string decimal = std::to_string(row.defaultNumber);
        switch (row.kind) {
        case OptionKind::Bool: core.SetOption(row.key, &flag); break;
        case OptionKind::Int: core.SetOption(row.key, &number); break;
        case OptionKind::Text: core.SetOption(row.key, ""); break;
        case OptionKind::Decimal: core.SetOption(row.key, decimal.c_str()); break;
        case OptionKind::Window:
        case OptionKind::Any: break;
        }
    }
}

// The host table, which the library reads once for the process, back to that of a newly loaded
// library over the configuration loaded now: environment 1, no custom address.
inline void ResetHostOptions()
{
    HostConfig::GetInstance().Reload();
}

// Releases the core; what it posted to this thread before runs while the case's game exists.
inline void ReleaseForTheNextCase(CTolvImp &core)
{
    core.Release();
    QCoreApplication::sendPostedEvents();
    ResetStoredOptions(core);
    ResetHostOptions();
    ClearCurrentUser();
}
