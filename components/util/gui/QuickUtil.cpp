/*
 * Answers QML's questions by passing them on to Qt or to the Util helpers. The object itself holds
 * no data: the toast handler lives in a mutex-guarded variable of this file, shared by all
 * instances, so setting it once serves each of them.
 */
#include "QuickUtil.h"

#include "Directories.h"
#include "DiskUtil.h"
#include "SizeText.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>

#include <mutex>

namespace {

std::mutex toastMutex;
QuickUtil::ToastHandler toastHandler;

} // namespace

void QuickUtil::setToastHandler(ToastHandler handler)
{
    std::lock_guard<std::mutex> lock(toastMutex);
    toastHandler = std::move(handler);
}

QuickUtil::QuickUtil(QObject *parent)
    : QObject(parent)
{}

QString QuickUtil::tr(const QString &key) const
{
    // The UTF-8 copy is a temporary that lives until the call returns; a key without a translation
    // comes back unchanged.
    return QCoreApplication::translate("KIV", key.toUtf8().constData());
}

void QuickUtil::qmlRegisterType() {}

void QuickUtil::toast(int kind, const QString &text)
{
    ToastHandler handler;
    {
        std::lock_guard<std::mutex> lock(toastMutex);
        handler = toastHandler;
    }
    // Called after the lock is released, so a handler may itself show a toast or replace the
    // handler without a deadlock.
    if (handler)
        handler(kind, text);
}

void QuickUtil::copyToClipboard(const QString &text)
{
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

QString QuickUtil::brandColor() const
{
    return QStringLiteral("#DC1833");
}

bool QuickUtil::isWritable(const QString &path) const
{
    return Util::isDirWritable(path);
}

QString QuickUtil::toLocalFile(const QUrl &url) const
{
    return url.toLocalFile();
}

QUrl QuickUtil::fromLocalFile(const QString &path) const
{
    return QUrl::fromLocalFile(path);
}

bool QuickUtil::exists(const QString &path) const
{
    return QFileInfo(path).isDir();
}

QString QuickUtil::cdUp(const QString &path) const
{
    return Util::parentPath(path);
}

qint64 QuickUtil::diskSize(const QString &path) const
{
    return Util::getDiskStatus(path);
}

QString QuickUtil::formatSpace(qint64 bytes) const
{
    return Util::formatBytes(bytes, false);
}
