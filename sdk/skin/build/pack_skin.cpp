// Packs the skin: the content of each source folder, merged in order (a later folder's file
// replaces an earlier one of the same path), into one ZIP. Usage: pack_skin <zip> <folder>...
#include "BitException.h"
#include "ZipWriter.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>

namespace {

bool Merge(const QString &source, const QString &stage)
{
    QDirIterator it(source, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString target = stage + '/' + QDir(source).relativeFilePath(file);
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(file, target)) {
            std::fprintf(stderr, "pack_skin: cannot copy %s\n", qPrintable(file));
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: pack_skin <zip> <folder>...\n");
        return 2;
    }
    QTemporaryDir stage;
    if (!stage.isValid()) {
        std::fprintf(stderr, "pack_skin: no staging folder\n");
        return 1;
    }
    for (int i = 2; i < argc; ++i) {
        if (!Merge(QString::fromLocal8Bit(argv[i]), stage.path()))
            return 1;
    }
    const QString zip = QString::fromLocal8Bit(argv[1]);
    QFile::remove(zip);
    try {
        packZip(stage.path(), zip);
    } catch (const BitException &error) {
        std::fprintf(stderr, "pack_skin: %s\n", error.what());
        return 1;
    }
    return 0;
}
