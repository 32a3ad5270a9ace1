#include "TrustedRoots.h"

#include "Sandbox.h"

#include <QFile>

#include <gtest/gtest.h>

namespace {

using TrustedRootsFile = SandboxTest;

TEST_F(TrustedRootsFile, ReadOnceAndTriedAgainWhileMissing)
{
    const auto roots = TrustedRoots::fromFile(TWO_ROOTS_FILE);
    ASSERT_NE(roots, nullptr);
    EXPECT_EQ(roots->certificateCount(), 2u);
    EXPECT_EQ(TrustedRoots::fromFile(TWO_ROOTS_FILE), roots) << "read once per process";

    const std::string later = path("later.pem").toStdString();
    EXPECT_EQ(TrustedRoots::fromFile(later), nullptr);
    ASSERT_TRUE(QFile::copy(TWO_ROOTS_FILE, path("later.pem")));
    const auto appeared = TrustedRoots::fromFile(later);
    ASSERT_NE(appeared, nullptr);
    EXPECT_EQ(appeared->certificateCount(), 2u);

    writeFile("garbage.pem", "not a certificate");
    const auto garbage = TrustedRoots::fromFile(path("garbage.pem").toStdString());
    ASSERT_NE(garbage, nullptr) << "a readable file without certificates adds nothing";
    EXPECT_EQ(garbage->certificateCount(), 0u);
    EXPECT_EQ(TrustedRoots::none()->certificateCount(), 0u);
}

} // namespace
