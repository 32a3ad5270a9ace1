/*
 * Runs the video controller query over a fake layer with scripted cards and compares the property
 * maps it returns, then over the real Linux layer. Whole maps are compared, so a surplus key fails
 * a test just as a missing one does.
 */
#include "FakeSystemInfoLayer.h"
#include "VideoControllerQuery.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

using platform::GraphicsCard;

namespace {

// A vendor id of 0 makes a card that is not on the PCI bus; any other id makes a PCI card.
GraphicsCard card(const QString &name, int vendorId, const QString &dacType = {})
{
    GraphicsCard info;
    info.name = name;
    info.isPci = vendorId != 0;
    info.vendorId = vendorId;
    info.adapterDacType = dacType;
    return info;
}

} // namespace

TEST(VideoControllerQuery, OneMapPerCardWithVendorNameAndOnlyValuesThatExist)
{
    auto layer = std::make_shared<platform::FakeSystemInfoLayer>();
    // Four cases: a known vendor with a DAC type, a known vendor without one, a device off the PCI
    // bus, and a PCI card whose vendor id has no known name.
    layer->setCards(QList<GraphicsCard>{card("NVIDIA Corporation AD104", 0x10de, "Internal"),
                                        card("Intel Corporation Alder Lake-P GT2", 0x8086),
                                        card("simpledrm", 0), card("Acme Unknown", 0x1234)});
    const auto controllers = platform::queryVideoControllers(layer);
    // Fatal, as the lines below dereference the result; the size check likewise guards the
    // indexing.
    ASSERT_TRUE(controllers);
    ASSERT_EQ(controllers->size(), 4);
    // The vendor text follows the id, not the card's name: 0x10de gives "NVIDIA" although the name
    // begins with "NVIDIA Corporation".
    EXPECT_EQ((*controllers)[0],
              (platform::VideoControllerProperties{{"Name", "NVIDIA Corporation AD104"},
                                                   {"AdapterCompatibility", "NVIDIA"},
                                                   {"AdapterDACType", "Internal"}}));
    // An empty DAC type leaves its key out instead of storing an empty value.
    EXPECT_EQ((*controllers)[1],
              (platform::VideoControllerProperties{{"Name", "Intel Corporation Alder Lake-P GT2"},
                                                   {"AdapterCompatibility", "Intel Corporation"}}));
    EXPECT_EQ((*controllers)[2], (platform::VideoControllerProperties{{"Name", "simpledrm"}}));
    // An unknown vendor id drops the key too, so this map has the same shape as that of the
    // non-PCI card.
    EXPECT_EQ((*controllers)[3], (platform::VideoControllerProperties{{"Name", "Acme Unknown"}}));
}

TEST(VideoControllerQuery, UnreadableCardListGivesNothingAndLinuxReportsNoDacType)
{
    auto layer = std::make_shared<platform::FakeSystemInfoLayer>();
    // No cards were set on this layer, and the result is no list at all, which differs from an
    // empty list.
    EXPECT_FALSE(platform::queryVideoControllers(layer));

    const auto real = platform::queryVideoControllers(std::make_shared<platform::LinuxSystemInfoLayer>());
    // The machine running the test may have no readable card list; that is accepted here.
    if (real) {
        for (const auto &properties : *real)
            EXPECT_FALSE(properties.contains("AdapterDACType"));
    }
}
