// What the two verification workers share: their progress figure and the comparison of a
// computed MD5 with the launcher list's text.
#pragma once

#include <QByteArray>
#include <QString>

namespace PackageDigest {

// Hashed bytes in hundredths of a percent of `total` (single precision, truncated); 0 while the
// total is unknown.
inline int progress(qint64 hashed, qint64 total)
{
    return total > 0 ? static_cast<int>(float(hashed) * 100.0f / float(total) * 100.0f) : 0;
}

// A package without a digest (not opened, size not fixed) never matches.
inline bool matches(const QByteArray &digest, const QString &expected)
{
    return !digest.isEmpty()
           && QString::fromLatin1(digest.toHex()).compare(expected, Qt::CaseInsensitive) == 0;
}

// The template of the verification's progress line, sent with its final 0.
inline QString verifyingText()
{
    return QStringLiteral("正在校验文件(<span style='color:#dd8927;'>%1</span>/%2)%3");
}

} // namespace PackageDigest
