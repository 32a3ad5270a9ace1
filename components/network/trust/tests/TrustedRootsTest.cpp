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

TEST(TrustedRootsSystem, LibcurlsDefaultBundleIsReadOnce)
{
    CURL *probe = curl_easy_init();
    ASSERT_NE(probe, nullptr);
    char *path = nullptr;
    ASSERT_EQ(curl_easy_getinfo(probe, CURLINFO_CAINFO, &path), CURLE_OK);
    const std::string bundlePath = path ? path : "";
    curl_easy_cleanup(probe);
    QFile file(QString::fromStdString(bundlePath));
    if (bundlePath.empty() || !file.open(QIODevice::ReadOnly))
        GTEST_SKIP() << "libcurl names no readable CA bundle here";

    const auto bundle = TrustedRoots::systemBundle();
    ASSERT_NE(bundle, nullptr);
    EXPECT_EQ(bundle->certificateCount(),
              size_t(file.readAll().count("-----BEGIN CERTIFICATE-----")));
    EXPECT_EQ(TrustedRoots::systemBundle(), bundle);
    EXPECT_EQ(TrustedRoots::fromFile(bundlePath), bundle) << "one copy per file";
}

} // namespace
