// The download command's steps as the program runs them: the distribution service and the run
// switches, the argument-signature check, the manifest preparation, and the manager's head step,
// build workers and verify-retry worker.
#pragma once

#include "Cmd.h"

namespace fetchrelay::download {

CmdSteps engineSteps(const CmdInit &init);

} // namespace fetchrelay::download
