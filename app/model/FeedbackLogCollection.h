// The logs a feedback page asks for: the client's newest log and the download logs of the two
// games downloaded last, each packed into a ZIP archive in the logs folder's ".feedback_tmp".
// Runs inside the feedback adapter's page task.
#pragma once

#include "FeedbackSdk.h"

#include <QString>

#include <functional>
#include <vector>

class RepositoryModel;

class FeedbackLogCollection
{
public:
    // Packs `source` into the ZIP archive `archive`; true when the archive exists and is not
    // empty. Tests replace it for the failure case.
    using Packer = std::function<bool(const QString &source, const QString &archive)>;

    FeedbackLogCollection();

    // Empties the temp folder (made when missing) and fills it; the files to upload, client log
    // first, then per chosen game (newest first) its download log and its previous one. A file
    // whose packing failed is offered unpacked under its archive name.
    std::vector<feedback::FBFile> collect(RepositoryModel *repository);
    // The temp folder of the last collection; empty before the first.
    QString tempFolder() const { return m_tempFolder; }
    // Empties the temp folder again, once its archives are uploaded, and forgets it.
    void cleanUp();

    void setPacker(Packer packer) { m_packer = std::move(packer); }

    static constexpr int kGames = 2;

private:
    void pack(const QString &source, const QString &name, std::vector<feedback::FBFile> &files);

    Packer m_packer;
    QString m_tempFolder;
};
