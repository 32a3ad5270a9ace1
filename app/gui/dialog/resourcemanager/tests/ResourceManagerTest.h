// What the resource manager's tests share: the title's game id, a megabyte, and a fixture whose
// game folder is a temporary folder on a volume with the free space a test chooses.
#pragma once

#include "DialogTest.h"
#include "DiskLayer.h"
#include "FakeDiskLayer.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "T559Model.h"

#include <QTemporaryDir>

#include <cstdint>

inline constexpr int kGame = T559Model::kGameId;
inline constexpr std::int64_t kMB = 1024 * 1024;

class ResourceManagerTest : public DialogTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(gameRoot.isValid());
        freeBytes(10 * 1024 * kMB);
        ModelProvider::getModel<RepositoryModel>()->setInstallPath(kGame, gameRoot.path());
    }
    void TearDown() override { platform::DiskLayer::setInstance(nullptr); }

    static void freeBytes(qint64 bytes)
    {
        platform::DiskLayer::setInstance(std::make_shared<platform::FakeDiskLayer>(
            QList<platform::FakeDrive>{{QStringLiteral("/"), platform::kDriveFixed, false, bytes}},
            QStringLiteral("/")));
    }

    QTemporaryDir gameRoot;
};
