/*
 * Sends folder requests to an installed picker function, or to Qt's directory dialog when none is
 * set.
 */
#include "FolderPicker.h"

#include <QFileDialog>

namespace {

// The function-local static is created on first use, so setFolderPicker works at any point.
FolderPickerFunction &installedPicker()
{
    static FolderPickerFunction picker;
    return picker;
}

} // namespace

QString pickFolder(QWidget *parent, const QString &startFolder)
{
    if (const FolderPickerFunction &picker = installedPicker())
        return picker(parent, startFolder);
    return QFileDialog::getExistingDirectory(parent, QString(), startFolder,
                                             QFileDialog::ShowDirsOnly);
}

void setFolderPicker(FolderPickerFunction picker)
{
    installedPicker() = std::move(picker);
}
