// Where the kit reads its skin: a folder, or a ZIP (a file or bytes in memory) read with
// libarchive. Paths use "/" or "\" alike. One skin serves the whole process; GUI thread only.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

namespace Tolv_DuiLib {

class SkinSource
{
public:
    // The process's skin, empty until one is set.
    static SkinSource &Current();

    void SetFolder(const QString &folder);
    // False, leaving the skin empty, when the bytes are no readable ZIP.
    bool SetZip(const QByteArray &zip);
    bool SetZipFile(const QString &path);
    void Clear();

    // The bytes of the entry; nothing when it is absent.
    std::optional<QByteArray> Read(const QString &path) const;
    bool Exists(const QString &path) const { return Read(path).has_value(); }
    // A ZIP skin's entry whose path equals `path` without regard to case.
    std::optional<QByteArray> ReadIgnoringCase(const QString &path) const;

    // "a\\b//c" -> "a/b/c", without a leading "/" or "./".
    static QString NormalizePath(const QString &path);

private:
    QString m_folder;
    bool m_zip = false;
    QHash<QString, QByteArray> m_entries;
};

} // namespace Tolv_DuiLib
