// Runs the downloaded update package, in the safe form: the file name from the command line must
// be the one plain name aria2 gave the download (the percent-decoded last path segment of the
// package address); the detached signature "<address>.sig" is fetched and checked against the
// update key over the file's exact bytes (PackageSignature); then that very file, through the
// descriptor that was checked, gets its owner's execute bit and runs with the single argument
// "/verysilent" in this process's working folder, and is waited for without a time-out.
//
// A refusal logs "[upgrade] package check failed: <reason>" and runs nothing.
#pragma once

#include <QString>

namespace update {

class PackageInstaller
{
public:
    // Also the updater's exit codes.
    enum Outcome { Finished = 0, Refused = 3, NotStarted = 4, Failed = 5 };

    PackageInstaller(QString downloadFolder, QString fileName, QString packageUrl);

    // Blocks until the installer has ended; call it off the GUI thread.
    Outcome run() const;

private:
    Outcome refuse(const QString &reason) const;
    bool nameIsTheDownloadsName() const;
    Outcome execute(int fd, const QString &path) const;

    QString m_downloadFolder;
    QString m_fileName;
    QString m_packageUrl;
};

} // namespace update
