/*
 * Runs the path dialog modally and returns its path with forward slashes, or an empty string
 * unless it was accepted.
 */
#include "InstallPathQuestion.h"

#include "KivMainViewManager.h"
#include "KivPathSelectionDialog.h"
#include "MainWindow.h"

QString askInstallPath(int gameId)
{
    KivPathSelectionDialog dialog(gameId, -1, getMainWindow());
    return dialog.exec() == QDialog::Accepted ? QDir::fromNativeSeparators(dialog.path())
                                              : QString();
}
