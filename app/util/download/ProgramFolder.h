// Where the download engines find their programs: the client's own folder, or, in tests, a folder
// of stand-ins.
#pragma once

#include <QString>

class ProgramFolder
{
public:
    // QCoreApplication::applicationDirPath(), unless a test set another folder.
    static QString path();
    // The absolute path of a program of the folder, by its design name ("fetchrelay.exe",
    // "aria2c.exe", "backup_tools/zg_dl.exe"), as this system names programs.
    static QString programPath(const QString &name);

    // Tests only: the folder of stand-in programs; an empty text returns to the client's folder.
    static void setForTests(const QString &folder);
};
