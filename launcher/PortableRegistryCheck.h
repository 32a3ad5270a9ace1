// The portable copy's check: the client's settings must record the channel game installed next
// to this launcher's folder; otherwise PortableInit beside the launcher is run once, bounded.
#pragma once

#include <QString>

namespace launcher {

// The folder of /proc/self/exe with its trailing "/"; empty when unreadable or 260 characters
// or longer.
QString getLauncherDirectory();
// After one trailing "/" is dropped, the text up to and including the last "/"; empty without.
QString parentDirectory(const QString &path);
// Equal ignoring case, after one trailing "/" is dropped from each.
bool isSamePath(const QString &a, const QString &b);

class PortableRegistryCheck
{
public:
    explicit PortableRegistryCheck(int boundMs = 30000) : m_boundMs(boundMs) {}

    void checkAndInitPortableRegistry() const;
    bool isPortableRegistryInitialized(const QString &launcherFolder) const;
    QString findPortableInitExe(const QString &launcherFolder) const;
    // Runs it with "--force-init" in its folder: true when it exited with 0 within the bound;
    // past the bound it is killed.
    bool runPortableInit(const QString &path) const;

private:
    const int m_boundMs;
};

} // namespace launcher
