#include "SandboxHome.h"

#include <QDir>
#include <QSettings>
#include <QStandardPaths>

#include <utility>

namespace {

// Qt keeps the store's folder once it was first used; it follows the configuration home here.
void pointSettingsAtConfigHome()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope,
                       QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
}

} // namespace

void SandboxHomeTest::SetUp()
{
    SandboxTest::SetUp();
    const std::pair<const char *, QString> folders[] = {
        {"HOME", path("home")},
        {"XDG_CONFIG_HOME", path("config")},
        {"XDG_DATA_HOME", path("data")},
        {"ZORVA_MACHINE_ROOT", path("machine")},
    };
    for (const auto &[name, folder] : folders) {
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        QDir().mkpath(folder);
        qputenv(name, folder.toUtf8());
    }
    pointSettingsAtConfigHome();
}

void SandboxHomeTest::TearDown()
{
    for (const Saved &saved : m_saved) {
        if (saved.wasSet)
            qputenv(saved.name, saved.value);
        else
            qunsetenv(saved.name);
    }
    m_saved.clear();
    pointSettingsAtConfigHome();
    SandboxTest::TearDown();
}
