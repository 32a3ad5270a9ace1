#include "KivSettingsDialogViewModel.h"

#include "DialogTest.h"
#include "DiskLayer.h"
#include "FakeDiskLayer.h"
#include "MessageTipDialogs.h"
#include "MiscModel.h"
#include "ModelProvider.h"
#include "RepositoryModel.h"
#include "UpgradeModel.h"
#include "utils.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

namespace {

constexpr qint64 kMB = 1024 * 1024;

// The dialog's part: only the anchor the tips are centred over.
class AnchorDelegate : public KivSettingsDialogViewModel::Delegate
{
public:
    void showUpdateTip(bool) override {}
    void refreshSocialSettings() override {}
    void refreshHiddenGames() override {}
    QWidget *dialogWidget() override { return &anchor; }
    void showDeleteAccountEntry(bool) override {}

    QWidget anchor;
};

CommonDataType::UpgradeItemInfo item(const char *latest, const char *url, qint64 size,
                                     qint64 unzipSize)
{
    CommonDataType::UpgradeItemInfo info;
    info.latest = latest;
    info.upgrade_url = url;
    info.size = int(size);
    info.unzip_size = int(unzipSize);
    return info;
}

class SettingsViewModelTest : public DialogTest
{
protected:
    // The worker thread's upgrade model, which the dialog fixture's registry does not make.
    SettingsViewModelTest()
        : DialogTest({{UpgradeModel::kModelId, std::make_shared<UpgradeModel>()}})
    {}

    void SetUp() override
    {
        delegate.anchor.resize(400, 300);
        delegate.anchor.show();
        ModelProvider::getModel<RepositoryModel>()->setUpgradeLauncherVersion("1.0.0.5");
    }
    void TearDown() override { platform::DiskLayer::setInstance(nullptr); }

    void freeBytes(qint64 bytes)
    {
        platform::DiskLayer::setInstance(std::make_shared<platform::FakeDiskLayer>(
            QList<platform::FakeDrive>{{QStringLiteral("/"), platform::kDriveFixed, false, bytes}},
            QStringLiteral("/")));
    }

    template<class Tip>
    static QList<Tip *> openTips()
    {
        QList<Tip *> tips;
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *tip = qobject_cast<Tip *>(widget); tip && tip->isVisible())
                tips << tip;
        }
        return tips;
    }
    static void closeTips()
    {
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<QDialog *>(widget) && widget->isVisible())
                widget->close();
        }
    }

    AnchorDelegate delegate;
};

TEST_F(SettingsViewModelTest, NeededSpaceReadsInMegaOrGigabytes)
{
    struct Row
    {
        qint64 bytes;
        const char *text;
    };
    const Row rows[] = {
        {3 * 1024 * kMB, "3 GB"},
        {1536 * kMB, "1536 MB"},
        {2047 * kMB + 900 * 1024, "2047 MB"},
        {2048 * kMB, "2 GB"},
        {0, "0 MB"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text);
        EXPECT_EQ(KivSettingsDialogViewModel::neededText(row.bytes), QString(row.text));
    }
    // Two 32-bit sizes of 1.5 GB each add up without overflow.
    EXPECT_EQ(KivSettingsDialogViewModel::neededBytes(item("", "", 1536 * kMB, 1536 * kMB)),
              3 * 1024 * kMB);
}

TEST_F(SettingsViewModelTest, UpgradeClickChecksTheSpaceOfTheItemItDownloads)
{
    const QByteArray client = Util::clientVersion();
    struct Row
    {
        const char *name;
        CommonDataType::UpgradeItemInfo windows;
        CommonDataType::UpgradeItemInfo launcher;
        qint64 free;
        int silentUpgrades;
        const char *noSpaceText; // null: no no-space tip
        bool downloading;
    };
    const Row rows[] = {
        {"client too big", item("9.0.0.0", "https://u/c", 1536 * kMB, 1536 * kMB),
         item("", "", 0, 0), 2048 * kMB, 0, "3 GB", false},
        {"client fits", item("9.0.0.0", "https://u/c", 100 * kMB, 100 * kMB), item("", "", 0, 0),
         2048 * kMB, 1, nullptr, true},
        {"exactly the free space is not enough",
         item("9.0.0.0", "https://u/c", 1024 * kMB, 1024 * kMB), item("", "", 0, 0), 2048 * kMB, 0,
         "2 GB", false},
        // The launcher alone is newer: its own sizes count, not the client item's.
        {"launcher only, small", item(client.constData(), "https://u/c", 1536 * kMB, 1536 * kMB),
         item("1.0.0.6", "https://u/l", 10 * kMB, 10 * kMB), 100 * kMB, 1, nullptr, true},
        {"launcher only, too big", item(client.constData(), "https://u/c", 0, 0),
         item("1.0.0.6", "https://u/l", 100 * kMB, 100 * kMB), 100 * kMB, 0, "200 MB", false},
        {"newer client without address", item("9.0.0.0", "", 10, 10), item("1.0.0.5", "u", 1, 1),
         2048 * kMB, 0, nullptr, false},
        {"malformed version", item("9.0.0", "https://u/c", 10, 10), item("", "", 0, 0), 2048 * kMB,
         0, nullptr, false},
    };
    const auto misc = ModelProvider::getModel<MiscModel>();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        CheckUpgradeData info;
        info.windows = row.windows;
        info.launcher = row.launcher;
        ModelProvider::getModel<UpgradeModel>()->setUpgradeInfo(info);
        freeBytes(row.free);
        auto viewModel = std::make_shared<KivSettingsDialogViewModel>(&delegate);
        QSignalSpy silent(misc.get(), &MiscModel::sigSilentUpgrade);
        viewModel->startUpgrade();
        EXPECT_EQ(silent.count(), row.silentUpgrades);
        const QList<KivUpgradeNoSpaceTip *> noSpace = openTips<KivUpgradeNoSpaceTip>();
        ASSERT_EQ(noSpace.size(), row.noSpaceText ? 1 : 0);
        if (row.noSpaceText) {
            EXPECT_EQ(noSpace.first()->requiredText(), QString(row.noSpaceText));
        }
        EXPECT_EQ(openTips<KivUpgradeDownloadingTip>().size(), row.downloading ? 1 : 0);
        closeTips();
    }
}

} // namespace
