// The updater's run: identity and names, application object, logger, start-up, event loop.
#pragma once

namespace update {

// The exit code: 1 with too few arguments, else the event loop's result. In practice the update
// ends the process earlier, with the codes of KivUpgradeDialogViewModel.
int run(int argc, char **argv);

} // namespace update
