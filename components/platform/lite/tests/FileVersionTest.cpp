#include "FileVersion.h"

#include "Sandbox.h"
#include "embedded_fixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using platform::fileVersionText;

std::string fileBytes(const std::string &path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(FileVersion, VersionTexts)
{
    const struct
    {
        const char *text;
        const char *parsed; // empty: refused
    } cases[] = {
        {"1", "1.0.0.0"},
        {"1.2.3.4", "1.2.3.4"},
        {"65535.0.0.1", "65535.0.0.1"},
        {"01.2", "1.2.0.0"},
        {"65536", ""},
        {"1.2.3.4.5", ""},
        {"1..2", ""},
        {"", ""},
        {"1.", ""},
        {"+1", ""},
        {"1 .2", ""},
        {"99999999999", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        const auto version = platform::parseFileVersion(c.text);
        EXPECT_EQ(version ? version->text() : std::string(), c.parsed);
    }
}

class FileVersionFiles : public SandboxTest
{
protected:
    std::string file(const QString &name) const { return path(name).toStdString(); }
    void copySelf(const QString &name) const
    {
        writeFile(name, QByteArray::fromStdString(fileBytes("/proc/self/exe")));
    }
};

TEST_F(FileVersionFiles, LibraryNameElseProgramNoteElseNothing)
{
    writeFile("libstand.so.1.0.0.0", "not even ELF");
    QFile::link(path("libstand.so.1.0.0.0"), path("libstand.so"));
    copySelf("program");
    copySelf("libnamed.so.2"); // the name wins over the note
    writeFile("plain", "no version at all");
    writeFile("truncated", QByteArray::fromStdString(fileBytes("/proc/self/exe").substr(0, 200)));

    const struct
    {
        const char *name;
        std::string path;
        const char *text;
    } cases[] = {
        {"library-through-link", file("libstand.so"), "1.0.0.0"},
        {"program-with-note", file("program"), "3.1.4.1"},
        {"running-program", "/proc/self/exe", "3.1.4.1"},
        {"name-before-note", file("libnamed.so.2"), "2.0.0.0"},
        {"program-without-note", "/usr/bin/env", ""},
        {"neither", file("plain"), ""},
        {"truncated-elf", file("truncated"), ""},
        {"missing", file("missing.so.1"), ""},
        {"folder", file(""), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(fileVersionText(c.path), c.text);
    }
}

TEST(EmbeddedResource, HoldsTheFileBytesAndATerminatingZero)
{
    const std::string expected = fileBytes(EMBEDDED_FIXTURE);
    ASSERT_FALSE(expected.empty());
    ASSERT_EQ(embedded_fixture_size, expected.size());
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(embedded_fixture), embedded_fixture_size),
              expected);
    EXPECT_EQ(embedded_fixture[embedded_fixture_size], 0);
}

} // namespace
