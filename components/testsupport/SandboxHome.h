// A sandbox that is also the test's home: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, the machine
// root and the settings store's folder point into it while the test runs, so that every test
// sees fresh folders, registry and settings even when the whole binary runs in one process.
#pragma once

#include "Sandbox.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <vector>

// Points those variables and the settings store's folder at fresh folders below `root` while it
// lives, and restores them when it goes.
class SandboxHome
{
public:
    explicit SandboxHome(const QString &root);
    ~SandboxHome();
    SandboxHome(const SandboxHome &) = delete;
    SandboxHome &operator=(const SandboxHome &) = delete;

private:
    struct Saved
    {
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};

class SandboxHomeTest : public SandboxTest
{
protected:
    void SetUp() override;
    void TearDown() override;

private:
    std::unique_ptr<SandboxHome> m_home;
};
