#include "AriaUrlSigning.h"

#include "AriaFileTask.h"

#include <QCryptographicHash>
#include <QUrl>

namespace AriaUrlSigning {

namespace {
constexpr qint64 kValiditySecs = 43200;
}

QString signUrl(const QString &key, const AriaFileTask &task, qint64 nowSecs)
{
    const QString url = QString::fromUtf8(task.url);
    const QString hexExpiry = QString::number(nowSecs + kValiditySecs, 16);
    const QString path = QUrl(url, QUrl::TolerantMode).path(QUrl::FullyDecoded);
    const QString digest = QString::fromLatin1(
        QCryptographicHash::hash((key + path + hexExpiry).toUtf8(), QCryptographicHash::Md5)
            .toHex());
    const QChar joiner = url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?');
    return url + joiner + QStringLiteral("key1=%1&key2=%2").arg(digest, hexExpiry);
}

} // namespace AriaUrlSigning
