#include "ProcFiles.h"

#include <QDir>
#include <QFile>

#include <algorithm>
#include <climits>
#include <unistd.h>

namespace platform::procfs {

std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered))
        return std::nullopt;
    QByteArray content;
    char buffer[4096];
    for (;;) {
        const qint64 read = file.read(buffer, sizeof buffer);
        if (read < 0)
            return std::nullopt;
        if (read == 0)
            return content;
        content.append(buffer, static_cast<int>(read));
    }
}

QByteArray readLine(const QString &path)
{
    const auto content = readFile(path);
    if (!content)
        return {};
    const int end = content->indexOf('\n');
    return (end < 0 ? *content : content->left(end)).trimmed();
}

std::optional<QList<QByteArray>> statFields(const QByteArray &stat)
{
    const int close = stat.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    return stat.mid(close + 1).simplified().split(' ');
}

std::optional<qint64> kibField(const QByteArray &content, const QByteArray &name)
{
    const QByteArray key = name + ':';
    for (const QByteArray &line : content.split('\n')) {
        if (!line.startsWith(key))
            continue;
        bool ok = false;
        const qint64 value = line.mid(key.size()).trimmed().split(' ').value(0).toLongLong(&ok);
        return ok ? std::optional<qint64>(value) : std::nullopt;
    }
    return std::nullopt;
}

QList<qint64> processIds()
{
    QList<qint64> pids;
    for (const QString &name :
         QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool isNumber = false;
        if (const qint64 pid = name.toLongLong(&isNumber); isNumber)
            pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());
    return pids;
}

QList<qint64> childrenOf(qint64 parent)
{
    QList<qint64> children;
    for (const qint64 pid : processIds()) {
        const auto stat = readFile(QStringLiteral("/proc/%1/stat").arg(pid));
        const auto fields = stat ? statFields(*stat) : std::nullopt;
        if (fields && fields->size() > 1 && fields->at(1).toLongLong() == parent)
            children.append(pid);
    }
    return children;
}

QString readLink(const QString &path)
{
    char target[PATH_MAX];
    const ssize_t length = ::readlink(QFile::encodeName(path).constData(), target, sizeof target);
    if (length <= 0 || length == static_cast<ssize_t>(sizeof target))
        return {};
    return QFile::decodeName(QByteArray(target, static_cast<int>(length)));
}

} // namespace platform::procfs
