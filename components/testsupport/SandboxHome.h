// A sandbox that is also the test's home: HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, the machine
// root and the settings store's folder point into it while the test runs, so that every test
// sees fresh folders, registry and settings even when the whole binary runs in one process.
#pragma once

#include "Sandbox.h"

#include <QByteArray>

#include <vector>

class SandboxHomeTest : public SandboxTest
{
protected:
    void SetUp() override;
    void TearDown() override;

private:
    struct Saved
    {
        const char *name;
        bool wasSet;
        QByteArray value;
    };
    std::vector<Saved> m_saved;
};
