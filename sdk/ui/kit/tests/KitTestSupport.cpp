/*
 * Builds the input of the tests and records what their windows receive. Skin files go either into
 * a folder or, with "\" in their names, into a ZIP held in memory, and ScopedSkin makes one of the
 * two the process's skin until its destructor clears it. A window is constructed with a layout
 * name and then created. From there its overrides log each notification and message before the
 * base class handles it, so a test can compare order as well as presence. Posted closes and
 * deferred deletions show their effect once the queue has been drained.
 */
#include "KitTestSupport.h"

#include "skin_source.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include <archive.h>
#include <archive_entry.h>

namespace kittest {

using namespace Tolv_DuiLib;

QByteArray PngBytes(QSize size, QColor color)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QByteArray ZipWithBackslashes(const SkinFiles &files)
{
    // The archive is written into this fixed buffer of 1 MiB, and `used` receives the number of
    // bytes that count.
    std::vector<char> out(1 << 20);
    size_t used = 0;
    archive *writer = archive_write_new();
    archive_write_set_format_zip(writer);
    archive_write_open_memory(writer, out.data(), out.size(), &used);
    for (const auto &file : files) {
        archive_entry *entry = archive_entry_new();
        QString name = file.first;
        name.replace(QLatin1Char('/'), QLatin1Char('\\'));
        archive_entry_set_pathname(entry, name.toUtf8().constData());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, file.second.size());
        archive_write_header(writer, entry);
        archive_write_data(writer, file.second.constData(), size_t(file.second.size()));
        archive_entry_free(entry);
    }
    // Closing writes the ZIP's central directory, so `used` is read only after it.
    archive_write_close(writer);
    archive_write_free(writer);
    return QByteArray(out.data(), int(used));
}

void WriteFolder(const QString &folder, const SkinFiles &files)
{
    for (const auto &file : files) {
        const QString path = QDir(folder).filePath(file.first);
        // Names such as "img/red.png" need their subfolder first, because opening a QFile creates
        // no folders.
        QDir().mkpath(QFileInfo(path).path());
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(file.second);
    }
}

ScopedSkin::ScopedSkin(const SkinFiles &files, Kind kind)
{
    if (kind == Folder) {
        WriteFolder(m_dir.path(), files);
        SkinSource::Current().SetFolder(m_dir.path());
    } else {
        SkinSource::Current().SetZip(ZipWithBackslashes(files));
    }
}

ScopedSkin::~ScopedSkin()
{
    SkinSource::Current().Clear();
}

void SkinWindow::Notify(TNotifyUI &msg)
{
    // A notification without a sender is logged as "type:" with nothing behind the colon.
    notifications.append(msg.sType + QLatin1Char(':')
                         + (msg.pSender ? msg.pSender->GetName() : QString()));
    WindowImplBase::Notify(msg);
}

LRESULT SkinWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam)
{
    messages.push_back(message);
    if (message == WM_CLOSE)
        closeCodes.push_back(wparam);
    // Returning here keeps the hide from the base class. The message is in the log already, so a
    // test still sees it.
    if (message == WM_SHOWWINDOW && wparam == 0 && consumeHide)
        return 0;
    return WindowImplBase::HandleMessage(message, wparam, lparam);
}

bool SkinWindow::CreateOver(WindowHandle owner, QSize size)
{
    return Create(owner, QStringLiteral("kit test"), WS_OVERLAPPEDWINDOW, 0, 0, 0, size.width(),
                  size.height())
           != 0;
}

void Drain()
{
    QCoreApplication::processEvents();
    // A plain processEvents() may leave deferred deletions waiting for an outer event loop, so
    // they are sent by name. The second pass handles what the destructors posted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

} // namespace kittest
