#include "RuntimeCheck.h"

#include "FileVersion.h"

#include <QDir>
#include <QFileInfo>

#include <dlfcn.h>
#include <link.h>

#include <mutex>
#include <tuple>

namespace Util {

namespace {

// The absolute path of a bare library name in a folder, or empty when it cannot be formed.
QString libraryPath(const QString &folder, const QString &fileName)
{
    if (folder.isEmpty() || fileName.isEmpty() || fileName.contains(QLatin1Char('/'))
        || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return {};
    return QDir(folder).absoluteFilePath(fileName);
}

bool operator<(const FileVersion &a, const FileVersion &b)
{
    return std::tie(a.major, a.minor, a.build, a.revision)
           < std::tie(b.major, b.minor, b.build, b.revision);
}

// The folder from which the dynamic loader took the library of this soname for this process.
QString loadedLibraryFolder(const QString &soname)
{
    struct Search
    {
        QByteArray soname;
        QString folder;
    } search{soname.toLocal8Bit(), {}};
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *data) {
            auto *search = static_cast<Search *>(data);
            const QByteArray name(info->dlpi_name ? info->dlpi_name : "");
            if (!name.endsWith('/' + search->soname))
                return 0;
            search->folder = QFileInfo(QString::fromLocal8Bit(name)).absolutePath();
            return 1;
        },
        &search);
    return search.folder;
}

} // namespace

bool getFileVersion(const QString &folder, const QString &fileName, FileVersion &version)
{
    const QString path = libraryPath(folder, fileName);
    if (path.isEmpty())
        return false;
    const auto numbers = platform::versionFromFileName(QFile::encodeName(path).toStdString());
    if (!numbers)
        return false;
    version = FileVersion{int(numbers->major), int(numbers->minor), int(numbers->build),
                          int(numbers->revision)};
    return true;
}

bool canLoadLibrary(const QString &folder, const QString &fileName)
{
    const QString path = libraryPath(folder, fileName);
    if (path.isEmpty())
        return false;
    void *handle = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return false;
    dlclose(handle);
    return true;
}

bool checkRuntimeLibrary(const QString &folder, const QString &fileName,
                         const FileVersion &required)
{
    FileVersion version;
    return getFileVersion(folder, fileName, version) && !(version < required)
           && canLoadLibrary(folder, fileName);
}

namespace {

struct VcRuntimeAnswer
{
    std::mutex mutex;
    std::function<bool()> answer;
};

VcRuntimeAnswer &vcRuntimeAnswer()
{
    static VcRuntimeAnswer instance;
    return instance;
}

} // namespace

void setVcRuntimeAnswer(std::function<bool()> answer)
{
    VcRuntimeAnswer &slot = vcRuntimeAnswer();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.answer = std::move(answer);
}

bool checkVcRuntime()
{
    {
        VcRuntimeAnswer &slot = vcRuntimeAnswer();
        std::function<bool()> answer;
        {
            std::lock_guard<std::mutex> lock(slot.mutex);
            answer = slot.answer;
        }
        if (answer)
            return answer();
    }
    const struct
    {
        QString soname;
        FileVersion required;
    } libraries[] = {
        {QStringLiteral("libstdc++.so.6"), {6, 0, 30, 0}},
        {QStringLiteral("libgcc_s.so.1"), {1, 0, 0, 0}},
    };
    for (const auto &library : libraries) {
        const QString folder = loadedLibraryFolder(library.soname);
        if (!checkRuntimeLibrary(folder, library.soname, library.required))
            return false;
    }
    return true;
}

} // namespace Util
