// The skin the game chooses: the built-in one, a folder or a ZIP file, each accepted only with
// the skin version this library knows.
#include "tolv_imp.h"

#include "paint_manager.h"
#include "qlog.h"
#include "skin_check.h"
#include "skin_source.h"
#include "tolv_skin.h"

#include <QFile>

namespace {
constexpr char kTolvImpSkinSource[] = "impl\\tolv_imp";
} // namespace

bool CTolvImp::LoadBuiltInSkin()
{
    const QByteArray zip = EmbeddedSkinZip();
    return !zip.isEmpty() && Tolv_DuiLib::SkinSource::Current().SetZip(zip);
}

void CTolvImp::LoadSkinZipFile(const std::string &path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return;
    Tolv_DuiLib::SkinSource::Current().SetZip(file.readAll());
    // Open windows cached the images of the previous skin.
    Tolv_DuiLib::CPaintManagerUI::ReloadSkin();
}

void CTolvImp::SetResPath(int type, const char *path)
{
    const std::string folder = path ? path : "";
    SkinSelection skin;
    skin.type = type;
    skin.version = std::to_string(kSkinVersion);
    skin.log = "--- game call SetResPath. params : type[" + std::to_string(type) + "] resPath["
               + folder + "]\n";
    const auto useBuiltIn = [&skin, this](const std::string &line) {
        skin.log += line;
        skin.loaded = false;
        LoadBuiltInSkin();
    };
    if (type == 0) {
        skin.log += "[0] set default skin\n";
        if (!LoadBuiltInSkin()) {
            skin.loaded = false;
            skin.code = -1;
        }
    } else if (type == 1 || type == 2) {
        const SkinCheck check = CheckSkinVersion(type, folder);
        skin.code = check.code;
        if (!check.passed) {
            useBuiltIn(check.text + (type == 1 ? "[1] set default skin\n"
                                               : "[3] check skin version failed. set default skin\n"));
        } else if (type == 1) {
            skin.log += "[2] SetResourcePath :" + folder + "\n";
            Tolv_DuiLib::SkinSource::Current().SetFolder(QString::fromStdString(folder));
        } else {
            skin.log += "[4] SetResourceZip :" + folder + "\n";
            LoadSkinZipFile(folder);
        }
    } else {
        skin.code = -1;
        skin.loaded = false;
        skin.log += "SetResPath type not support\n";
    }
    {
        std::lock_guard<std::mutex> lock(m_lock);
        m_skin = skin;
    }
    if (m_initDone)
        qbase::LogPrintHooked(8, kTolvImpSkinSource, __LINE__, "%s", skin.log.c_str());
}

CTolvImp::SkinSelection CTolvImp::GetSkinSelection() const
{
    std::lock_guard<std::mutex> lock(m_lock);
    return m_skin;
}
