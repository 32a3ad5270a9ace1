// The install models with real aria2 downloads: the library fixture against the local platform
// server, the client's engine factory, aria2c in a program folder of stand-ins, and a folder of
// plain files that the server serves.
#pragma once

#include "InstallTestSupport.h"

#include "DevServer.h"
#include "GameRegularModel.h"

class AriaServerTest : public LibraryTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // Files written below "served/" in the sandbox are at plain.base + "/" + their path.
    DevServer::PlainFiles plain;
};
