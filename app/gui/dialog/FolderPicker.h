// The system's folder picker (folders only, empty caption), behind one replaceable function: the
// dialogs that browse for a folder call pickFolder, and tests answer in the picker's place.
#pragma once

#include <QString>

#include <functional>

class QWidget;

using FolderPickerFunction = std::function<QString(QWidget *parent, const QString &startFolder)>;

// The folder the player chose, starting at `startFolder`; empty when the picker was cancelled.
QString pickFolder(QWidget *parent, const QString &startFolder);

// Replaces the picker for the whole process; an empty function restores the system's. GUI thread.
void setFolderPicker(FolderPickerFunction picker);
