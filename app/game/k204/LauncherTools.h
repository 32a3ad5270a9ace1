// The title pipeline's stand-alone tools: the search for the 7z archive inside a
// self-extracting package, the free space of a path's volume, and the repair of an installed
// edition from the backup folder that the title ships in its install folder. The tools keep no
// state between calls; every operation may run on any thread. (The HTTPS GET is HttpsFetch.)
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

class LauncherTools
{
public:
    // Repair results (also told to EditionEvents::repairFinished).
    enum RepairCode : int {
        RepairSuccess = 0,
        RepairGameMissing = -1, // "can't find game,path:%1"
        RepairCopyFailed = -2,  // "copy backup fail,path:%1"
        RepairDeleteFailed = -3 // "delete bin error,path:%1", "delete file fail,path:%1",
                                // "create setup fail"
    };

    // The process's tools object, created on first use and never destroyed.
    static LauncherTools *instance();

    // Looks, from the device's current position, for the 7z signature header whose start-header
    // CRC-32 matches; `position` is its distance from that position. Reads 64 KiB windows and
    // gives up once more than 16 MiB have been passed, at the end and on a read error.
    bool findSignature(QIODevice &file, qint64 &position);

    // Opens the package at `path`, finds its 7z archive and adds the unpacked sizes of the
    // archive's files to `unpackedTotal`; `fileSize` gets the package's size and `position` the
    // archive's. False, with `unpackedTotal` as it was, when any step fails.
    bool get7zSize(const QString &path, qint64 &fileSize, qint64 &unpackedTotal, qint64 &position);

    // Free bytes for the user on the volume of `path` (the nearest existing folder of it); 0 when
    // there is none.
    qint64 freeSpace(const QString &path);

    // Repairs the edition's installation in its configured install folder and returns the code;
    // the edition events hear repairStarted first and repairFinished once at the end.
    int repair(int edition);
    // The same for the install folder `installFolder`.
    int repair(int edition, const QString &installFolder);

    // Removes every entry of `folder` (hidden ones too) whose name is not in `keep`; folders
    // with all they hold, links themselves. Failures are ignored.
    void removeAllExcept(const QString &folder, const QStringList &keep);

    // Sets "force_cmp_files" to 1 in "Client/patch_dat" of the edition's install folder when the
    // document has that key; anything else leaves the file as it is.
    void markForceCompare(int edition);

private:
    LauncherTools() = default;

    int runRepair(int edition, const QString &installFolder, QString &text);
    void markForceCompareIn(const QString &installFolder);
};
