/*
 * Redirects a test's environment into its sandbox and undoes it afterwards. The constructor saves
 * each variable before replacing it, and the destructor replays the saved list. Both then set the
 * settings folder again, since Qt does not follow the variable by itself. The fixture ties this to
 * SetUp and TearDown.
 */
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

SandboxHome::SandboxHome(const QString &root)
{
    const std::pair<const char *, const char *> folders[] = {
        {"HOME", "home"},
        {"XDG_CONFIG_HOME", "config"},
        {"XDG_DATA_HOME", "data"},
        {"ZORVA_MACHINE_ROOT", "machine"},
    };
    for (const auto &[name, relative] : folders) {
        const QString folder = root + QLatin1Char('/') + QLatin1String(relative);
        // The names are string literals, so the stored pointers outlive the local table. Whether
        // the variable was set is kept apart, because an unset and an empty one both read as
        // empty.
        m_saved.push_back({name, qEnvironmentVariableIsSet(name), qgetenv(name)});
        QDir().mkpath(folder);
        qputenv(name, folder.toUtf8());
    }
    // Must follow the loop: the location is derived from the XDG_CONFIG_HOME just set.
    pointSettingsAtConfigHome();
}

SandboxHome::~SandboxHome()
{
    for (const Saved &saved : m_saved) {
        if (saved.wasSet)
            qputenv(saved.name, saved.value);
        else
            qunsetenv(saved.name);
    }
    pointSettingsAtConfigHome();
}

void SandboxHomeTest::SetUp()
{
    SandboxTest::SetUp();
    m_home = std::make_unique<SandboxHome>(path());
}

void SandboxHomeTest::TearDown()
{
    m_home.reset();
    SandboxTest::TearDown();
}
