#include "DataMoveExitWait.h"

#include "ControlStyle.h"
#include "DataMoveThreads.h"
#include "KivLoadingDialog.h"
#include "KivMainViewManager.h"
#include "MainWindow.h"

#include <QMetaObject>

void DataMoveExitWait::run()
{
    KivLoadingDialog window(getMainWindow(), kivTr("data-move-dir"), kivTr("data-move-stoping"));
    // The last move calls this while the registry holds it, and stopAllAndWait below returns only
    // after that: the window outlives the call.
    const bool running = RunningDataMoves::stopAll(
        [&window] { QMetaObject::invokeMethod(&window, "accept", Qt::QueuedConnection); });
    // Escape or a passive logout would close it while the exit still waits: it shows again.
    while (running && window.exec() != QDialog::Accepted) {
    }
    RunningDataMoves::stopAllAndWait();
}
