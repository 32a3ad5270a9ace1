/*
 * Checks how VideoCardModel turns the card list of a fake platform layer into display names,
 * driver versions and vendor flags. The fake is filled through setCards, shared with the model,
 * and counts its listings, so a test can tell a fresh lookup from a kept answer. The first test
 * must see the empty state before it sets a card, because a list once found outlives the model
 * that found it. The second asks for the vendor flags alone and builds a new fake and model for
 * each case.
 */
#include "VideoCardModel.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>

namespace {

struct Card
{
    QString name;
    bool isPci;
    // A card with 0 outputs is left out of displayDevices but still counts for the vendor flags.
    int outputs;
    QString driver;
};

// A graphics reader whose cards the test sets; counts the card listings.
class FakeGraphics : public platform::SystemInfoLayer
{
public:
    void setCards(const QList<Card> &cards)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cards.clear();
        for (const Card &card : cards) {
            platform::GraphicsCard info;
            info.name = card.name;
            info.isPci = card.isPci;
            info.outputCount = card.outputs;
            info.driver = card.driver;
            m_cards << info;
        }
    }

    std::optional<QList<platform::GraphicsCard>> graphicsCards() const override
    {
        ++listings;
        // Shares its mutex with setCards, which clears and refills the list under one lock, so the
        // copy returned is never half filled.
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_cards;
    }
    QString driverVersion(const QString &driver) const override
    {
        // Drivers other than nvidia get an empty version, and the model then falls back to
        // kernelRelease: amdgpu comes out as 6.1.0-18-amd64.
        return driver == "nvidia" ? "550.54" : QString();
    }
    QString kernelRelease() const override { return "6.1.0-18-amd64"; }

    QString cpuModelName() const override { return {}; }
    QString cpuidBrand() const override { return {}; }
    std::optional<platform::CpuidLeaf> cpuid(quint32, quint32) const override
    {
        return std::nullopt;
    }
    std::optional<quint64> extendedStateMask() const override { return std::nullopt; }
    QString machine() const override { return {}; }
    int onlineProcessorCount() const override { return 1; }
    std::optional<platform::CpuTopology> cpuTopology() const override { return std::nullopt; }
    QMap<QString, QString> osRelease() const override { return {}; }
    bool isWindows10OrGreater() const override { return true; }
    std::optional<platform::MemoryInfo> memory() const override { return std::nullopt; }
    std::optional<platform::CpuTimes> systemTimes() const override { return std::nullopt; }
    std::optional<platform::CpuTimes> ownProcessTimes() const override { return std::nullopt; }
    QList<platform::PowerSupply> powerSupplies() const override { return {}; }

    // Mutable because graphicsCards is const, atomic because two threads may call it at once.
    mutable std::atomic<int> listings{0};

private:
    mutable std::mutex m_mutex;
    QList<platform::GraphicsCard> m_cards;
};

} // namespace

// The two lists live for the process, so one test walks them from empty to kept.
TEST(VideoCardModel, ListsAreLookedUpUntilFoundAndThenKept)
{
    const auto graphics = std::make_shared<FakeGraphics>();
    VideoCardModel model(graphics);

    // An empty answer must not be kept, or the cards set below would stay unseen.
    EXPECT_TRUE(model.displayDevices().isEmpty());
    EXPECT_TRUE(model.gpuDriverVersions().isEmpty());

    // Outputs: A, A (one card), B, then A again (a second card of the same model).
    graphics->setCards({{"NVIDIA GeForce RTX 3060", true, 2, "nvidia"},
                        {"AMD Radeon RX 6800", true, 1, "amdgpu"},
                        {"Render only", true, 0, "nvidia"},
                        {"NVIDIA GeForce RTX 3060", true, 1, "nvidia"}});
    // Taken after the empty lookups, so the difference below covers just the two threads.
    const int before = graphics->listings;
    QStringList seen[2];
    // Both threads ask for a list nobody has found yet; one listing in total means the second
    // caller gets the first one's result.
    std::thread first([&] { seen[0] = model.displayDevices(); });
    std::thread second([&] { seen[1] = model.displayDevices(); });
    first.join();
    second.join();
    const QStringList expected
        = {"NVIDIA GeForce RTX 3060", "AMD Radeon RX 6800", "NVIDIA GeForce RTX 3060"};
    EXPECT_EQ(seen[0], expected);
    EXPECT_EQ(seen[1], expected);
    EXPECT_EQ(graphics->listings - before, 1);

    EXPECT_EQ(model.gpuDriverVersions(), QStringList({"550.54", "6.1.0-18-amd64", "550.54"}));

    // With no cards left to find, the old answers can come only from the kept lists.
    graphics->setCards({});
    EXPECT_EQ(model.displayDevices(), expected);
    EXPECT_EQ(model.gpuDriverVersions().size(), 3);
}

TEST(VideoCardModel, VendorIsFoundByTheWordInTheCardName)
{
    struct Case
    {
        const char *name;
        QList<Card> cards;
        bool nvidia;
        bool amd;
    };
    // The name decides, not the driver: "GeForce RTX" on the nvidia driver is not counted as
    // NVIDIA.
    const Case cases[] = {
        {"vendor word in capitals", {{"NVIDIA GeForce RTX 3060", true, 1, "nvidia"}}, true, false},
        {"product line only", {{"GeForce RTX", true, 1, "nvidia"}}, false, false},
        {"framebuffer only", {{"simple-framebuffer", false, 1, "simpledrm"}}, false, false},
        {"second card",
         {{"Intel UHD", true, 1, "i915"}, {"AMD Radeon", true, 0, "amdgpu"}},
         false,
         true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto graphics = std::make_shared<FakeGraphics>();
        graphics->setCards(c.cards);
        VideoCardModel model(graphics);
        EXPECT_EQ(model.hasNvidiaGpu(), c.nvidia);
        EXPECT_EQ(model.hasAmdGpu(), c.amd);
    }
}
