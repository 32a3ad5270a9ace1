/*
 * Builds the mouse cursor from one of two sources and keeps the outcome for the life of the
 * process. MakeFormCursor tries a configured file, then the skin's image by way of a temporary
 * file; both end in CursorFromBytes, which decodes, scales and finds the hotspot. Each step
 * reports failure as an empty optional.
 */
#include "form_cursor.h"

#include "form_source.h"
#include "init_parameters.h"
#include "qlog.h"
#include "skin_source.h"
#include "system_util.h"
#include "tolv_imp.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QPixmap>

#include <filesystem>

namespace {

std::optional<QCursor> LoadCursorFile(const QString &path, int size)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return CursorFromBytes(file.readAll(), size);
}

} // namespace

std::optional<QCursor> MakeFormCursor()
{
    CTolvImp &core = CTolvImp::GetInstance();
    const int size = core.GetIntOption("tolv_option_custom_cursor_size");
    const std::string path = core.GetTextOption("tolv_option_custom_cursor_path");
    if (!path.empty()) {
        // A configured file that cannot be opened or decoded is no failure yet; the skin's cursor
        // is tried next.
        if (std::optional<QCursor> cursor = LoadCursorFile(QString::fromStdString(path), size))
            return cursor;
    }
    const std::optional<QByteArray> bytes
        = Tolv_DuiLib::SkinSource::Current().Read(QStringLiteral("img/mouse.cur"));
    if (!bytes)
        return std::nullopt;

    // The skin's cursor goes through a file, as the system loads cursors only from files.
    const QString images = QString::fromStdU16String(GetDataPath()) + QStringLiteral("images/");
    const QString folder = images + QString::fromStdString(GetInitParameters().game_id) + '/';
    QFile file(folder + QStringLiteral("mouse.cur"));
    // The order matters: the folder must exist before the file can be opened in it. The flush
    // brings out write errors that buffering would hide until later.
    if (!QDir().mkpath(folder) || !file.open(QIODevice::WriteOnly)
        || file.write(*bytes) != bytes->size() || !file.flush()) {
        qbase::LogPrint(6, form_log::kBaseForm, __LINE__, "write custom cursor temp file failed");
        return std::nullopt;
    }
    // Closed before LoadCursorFile opens the same path again. The folder goes only after that,
    // when the bytes have been read and decoded.
    file.close();
    std::optional<QCursor> cursor = LoadCursorFile(file.fileName(), size);
    std::error_code ignored; // a temporary folder left behind costs nothing
    std::filesystem::remove_all(QFile::encodeName(folder).toStdString(), ignored);
    return cursor;
}

std::optional<QCursor> CursorFromBytes(const QByteArray &bytes, int size)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "cur");
    QImage image = reader.read();
    if (image.isNull())
        return std::nullopt;
    // The first directory entry (after the 6-byte header) keeps the hotspot where an icon keeps
    // its planes and bit count.
    auto word = [&bytes](int at) {
        // Reads a little-endian 16-bit number: bytes 0x10, 0x01 give 272. Data that is too short
        // gives 0 instead of a read past the end.
        return bytes.size() >= at + 2
                   ? int(quint8(bytes[at])) | (int(quint8(bytes[at + 1])) << 8)
                   : 0;
    };
    QPoint hotspot(word(10), word(12));
    if (size > 0 && image.width() > 0 && image.height() > 0) {
        // Scaled before the image, since it needs the original size: a hotspot at 8 in an image 32
        // wide moves to 12 at size 48.
        hotspot = QPoint(hotspot.x() * size / image.width(), hotspot.y() * size / image.height());
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    return QCursor(QPixmap::fromImage(image), hotspot.x(), hotspot.y());
}

const std::optional<QCursor> &FormCursor()
{
    // An empty result is kept as well, so a failed first attempt is not repeated.
    static const std::optional<QCursor> cursor = MakeFormCursor();
    return cursor;
}
