// A fresh home, settings store included, for each case of the K6 page's tests; a fixture lists it
// before its dialog fixture, so that it exists before the models open the store.
#pragma once

#include "SandboxHome.h"

#include <QTemporaryDir>

struct FreshHome
{
    QTemporaryDir root;
    SandboxHome sandbox{root.path()};
};
