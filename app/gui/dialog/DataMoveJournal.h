// The data moves in progress, one small file each in the cache folder, written before a move
// touches anything: a move that the client did not finish (ended by a kill or a crash during the
// copy) is undone later, at the next start or before the next move to the same place.
#pragma once

#include <QString>
#include <QStringList>

namespace DataMoveJournal {

struct Entry
{
    int gameId = 0;
    QString source;
    QString destination;
    // The folders the move made for the destination, outermost first.
    QStringList createdFolders;
};

// Records a move before it starts. False when the record cannot be written.
bool begin(const Entry &entry);
// Forgets the move to `destination`: it ended, whatever its outcome.
void end(const QString &destination);
// Whether an unfinished move to `destination` is recorded.
bool has(const QString &destination);

// Undoes the recorded move to `destination`, then forgets it:
// - the game's records name the destination: the move was committed, nothing is touched;
// - the source still stands: what the copy made at the destination goes (the entries named as in
//   the source; anything else there stays), then the folders the move made, as far as empty;
// - the source is gone and the destination stands: the folder was renamed before the records
//   moved, and it is renamed back.
// Logs what it did. Needs the models (the records); without them the record stays.
void recover(const QString &destination);
// recover for every recorded move.
void recoverAll();

// Removes the folders a move made (outermost first in `folders`), innermost first, as far as
// they are empty; those already gone are skipped.
void removeCreatedFolders(const QStringList &folders);

} // namespace DataMoveJournal
