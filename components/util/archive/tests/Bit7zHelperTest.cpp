#include "Bit7zHelper.h"
#include "ArchiveReader.h"
#include "LinkConfinement.h"

#include "QtPrinters.h"
#include "Sandbox.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>

#include <archive.h>
#include <archive_entry.h>
#include <gtest/gtest.h>

#include <optional>

namespace {

// Runs 7-Zip's command-line program; the fixtures are made with it at test time.
void sevenZip(const QStringList &arguments, const QString &folder)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    process.start(QStringLiteral("7zz"), arguments);
    ASSERT_TRUE(process.waitForFinished(300000)) << arguments.join(' ').toStdString();
    ASSERT_EQ(process.exitCode(), 0) << process.readAll().toStdString();
}

// Every file below `folder` with the SHA-256 of its content, "d" for folders, "-> t" for links.
QMap<QString, QByteArray> tree(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString name = QDir(folder).relativeFilePath(info.filePath());
        if (info.isSymLink()) {
            files[name] = "-> " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            files[name] = "d";
        } else {
            QFile file(info.filePath());
            file.open(QIODevice::ReadOnly);
            files[name]
                = QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256).toHex();
        }
    }
    return files;
}

// The links below `folder` that resolve to a place outside it.
QStringList linksLeadingOutside(const QString &folder)
{
    const QString inside = QFileInfo(folder).canonicalFilePath() + QLatin1Char('/');
    QStringList found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info(it.next());
        const QString resolved = info.canonicalFilePath() + QLatin1Char('/');
        if (info.isSymLink() && info.exists() && !resolved.startsWith(inside))
            found << info.filePath();
    }
    return found;
}

// What a helper reported, in order.
struct Calls
{
    std::optional<uint64_t> total;
    bool totalBeforeProgress = true;
    QList<uint64_t> progress;
    QList<std::pair<std::string, int32_t>> exceptions;

    std::shared_ptr<Bit7zHelper> helper()
    {
        auto helper = std::make_shared<Bit7zHelper>();
        helper->setTotalCallback([this](uint64_t value) {
            total = value;
            totalBeforeProgress = progress.isEmpty();
        });
        helper->setProgressCallback([this](uint64_t value) { progress << value; });
        helper->setExceptionCallback([this](BitException error) {
            exceptions.append({error.what(), error.code()});
        });
        return helper;
    }
};

class Bit7zHelperTest : public SandboxTest
{
protected:
    void SetUp() override
    {
        QRandomGenerator random(20240531);
        QByteArray noise(300 * 1024, Qt::Uninitialized);
        for (char &byte : noise)
            byte = static_cast<char>(random.bounded(256));
        writeFile(QStringLiteral("payload/hello.txt"), "hello, archive\n");
        writeFile(QStringLiteral("payload/data/random.bin"), noise);
        writeFile(QStringLiteral("payload/data/zeros.bin"), QByteArray(1 << 20, '\0'));
        QDir().mkpath(path(QStringLiteral("payload/sub/empty")));
        QDir().mkpath(path(QStringLiteral("payload/bin")));
        QFile::copy(QStringLiteral("/bin/ls"), path(QStringLiteral("payload/bin/elf")));
        m_payload = tree(path(QStringLiteral("payload")));
    }

    // An archive of the payload made by 7-Zip with `options`, named `name`.
    QString pack(const QString &name, const QStringList &options)
    {
        sevenZip(QStringList{QStringLiteral("a"), QStringLiteral("-bd")} + options
                     + QStringList{path(name), QStringLiteral(".")},
                 path(QStringLiteral("payload")));
        return path(name);
    }

    QMap<QString, QByteArray> m_payload;
};

TEST_F(Bit7zHelperTest, UnpacksEveryFormatByteForByteWithTotalFirstAndExactLastProgress)
{
    struct Case
    {
        const char *name;
        QString archive;
        QStringList options;
    };
    const QList<Case> cases = {
        {"solid LZMA2", "solid.7z", {"-t7z", "-m0=LZMA2", "-ms=on"}},
        {"LZMA", "lzma.7z", {"-t7z", "-m0=LZMA"}},
        {"BCJ", "bcj.7z", {"-t7z", "-mf=BCJ", "-m0=LZMA"}},
        {"BCJ2", "bcj2.7z", {"-t7z", "-mf=BCJ2", "-m0=LZMA"}},
        {"Delta", "delta.7z", {"-t7z", "-m0=Delta:4", "-m1=LZMA2"}},
        {"PPMd", "ppmd.7z", {"-t7z", "-m0=PPMd"}},
        {"Copy", "copy.7z", {"-t7z", "-m0=Copy"}},
        {"7z as gsp", "pack.gsp", {"-t7z"}},
        {"7z as gspp", "pack.gspp", {"-t7z"}},
        {"zip", "pack.zip", {"-tzip"}},
        {"tar", "pack.tar", {"-ttar"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = pack(c.archive, c.options);
        const QString out = path(QStringLiteral("out/") + c.archive);
        Calls calls;
        calls.helper()->run(Bit7zHelper::kExtract, archive, out, {});
        EXPECT_TRUE(calls.exceptions.isEmpty()) << calls.exceptions.value(0).first;
        EXPECT_EQ(tree(out), m_payload);
        EXPECT_TRUE(QFileInfo(out + QStringLiteral("/bin/elf")).isExecutable());

        ASSERT_TRUE(calls.total.has_value());
        EXPECT_TRUE(calls.totalBeforeProgress);
        EXPECT_EQ(*calls.total,
                  15u + 300 * 1024 + (1 << 20) + QFileInfo(path("payload/bin/elf")).size());
        ASSERT_FALSE(calls.progress.isEmpty());
        EXPECT_TRUE(std::is_sorted(calls.progress.begin(), calls.progress.end()));
        EXPECT_EQ(calls.progress.last(), *calls.total);
    }
}

TEST_F(Bit7zHelperTest, SingleCompressedFilesUnpackUnderTheArchiveNameWithoutItsExtension)
{
    for (const QString &type :
         {QStringLiteral("gzip"), QStringLiteral("xz"), QStringLiteral("bzip2")}) {
        SCOPED_TRACE(type.toStdString());
        const QString suffix = type == QLatin1String("gzip") ? "gz"
                               : type == QLatin1String("xz") ? "xz"
                                                             : "bz2";
        const QString archive = path(QStringLiteral("random.bin.") + suffix);
        sevenZip({"a", "-bd", "-t" + type, archive, "data/random.bin"}, path("payload"));
        const QString out = path(QStringLiteral("out-") + suffix);
        Calls calls;
        calls.helper()->extract(archive, out, {});
        EXPECT_TRUE(calls.exceptions.isEmpty()) << calls.exceptions.value(0).first;
        EXPECT_EQ(tree(out).value(QStringLiteral("random.bin")),
                  m_payload.value(QStringLiteral("data/random.bin")));
        EXPECT_EQ(calls.total.value_or(0), static_cast<uint64_t>(QFileInfo(archive).size()));
        ASSERT_FALSE(calls.progress.isEmpty());
        EXPECT_TRUE(std::is_sorted(calls.progress.begin(), calls.progress.end()));
        EXPECT_EQ(calls.progress.last(), calls.total.value_or(0));
    }
}

TEST_F(Bit7zHelperTest, ExistingFilesAreReplacedAndPasswordsPassed)
{
    const QString archive = pack(QStringLiteral("secret.zip"), {"-tzip", "-psecret"});
    writeFile(QStringLiteral("out/hello.txt"), "older content");
    Calls calls;
    calls.helper()->extract(archive, path("out"), QStringLiteral("secret"));
    EXPECT_TRUE(calls.exceptions.isEmpty()) << calls.exceptions.value(0).first;
    EXPECT_EQ(tree(path("out")), m_payload);

    Calls withoutPassword;
    withoutPassword.helper()->extract(archive, path("other"), {});
    ASSERT_EQ(withoutPassword.exceptions.size(), 1);
    EXPECT_NE(withoutPassword.exceptions[0].second, 0);
}

TEST_F(Bit7zHelperTest, UnknownAndUnsupportedExtensionsWriteNothing)
{
    const QString zip = pack(QStringLiteral("pack.zip"), {"-tzip"});
    for (const QString &name : {QStringLiteral("x.ZIP"), QStringLiteral("x.wim"),
                                QStringLiteral("x.rar4"), QStringLiteral("noextension")}) {
        SCOPED_TRACE(name.toStdString());
        QFile::copy(zip, path(name));
        Calls calls;
        calls.helper()->extract(path(name), path(QStringLiteral("out")), {});
        ASSERT_EQ(calls.exceptions.size(), 1);
        EXPECT_EQ(calls.exceptions[0].second, BitException::kFailed);
        EXPECT_FALSE(calls.total.has_value());
        EXPECT_FALSE(QFileInfo::exists(path("out")));
    }
}

TEST_F(Bit7zHelperTest, BrokenAndMissingArchivesGiveOneNonZeroCode)
{
    const QString archive = pack(QStringLiteral("cut.7z"), {"-t7z"});
    QFile file(archive);
    ASSERT_TRUE(file.resize(file.size() / 2));

    Calls cut;
    cut.helper()->extract(archive, path("out"), {});
    ASSERT_EQ(cut.exceptions.size(), 1);
    EXPECT_NE(cut.exceptions[0].second, 0);

    Calls missing;
    missing.helper()->extract(path("missing.7z"), path("out2"), {});
    ASSERT_EQ(missing.exceptions.size(), 1);
    EXPECT_EQ(missing.exceptions[0].second, BitException::kFileNotFound);

    writeFile(QStringLiteral("blocked"), "a file where the destination folder should be");
    Calls blocked;
    blocked.helper()->extract(pack(QStringLiteral("ok.7z"), {"-t7z"}), path("blocked/out"), {});
    ASSERT_EQ(blocked.exceptions.size(), 1);
    EXPECT_NE(blocked.exceptions[0].second, 0);
}

// A tar archive with the entries given, written with libarchive's writer.
struct TarEntry
{
    QString name = {};
    int type = AE_IFREG;
    QString link = {}; // symbolic link target (AE_IFLNK), or the hard link's target when `hard`
    bool hard = false;
};

void writeTar(const QString &file, const QList<TarEntry> &entries)
{
    archive *tar = archive_write_new();
    archive_write_set_format_pax_restricted(tar);
    ASSERT_EQ(archive_write_open_filename(tar, QFile::encodeName(file).constData()), ARCHIVE_OK);
    for (const TarEntry &item : entries) {
        archive_entry *entry = archive_entry_new();
        archive_entry_set_pathname(entry, item.name.toUtf8().constData());
        archive_entry_set_filetype(entry, static_cast<unsigned>(item.type));
        archive_entry_set_perm(entry, 0644);
        const QByteArray content = item.type == AE_IFREG && !item.hard ? "payload" : "";
        archive_entry_set_size(entry, content.size());
        if (item.type == AE_IFLNK)
            archive_entry_set_symlink(entry, item.link.toUtf8().constData());
        if (item.hard)
            archive_entry_set_hardlink(entry, item.link.toUtf8().constData());
        archive_write_header(tar, entry);
        archive_write_data(tar, content.constData(), static_cast<size_t>(content.size()));
        archive_entry_free(entry);
    }
    archive_write_close(tar);
    archive_write_free(tar);
}

TEST_F(Bit7zHelperTest, HostileEntriesEndTheOperationAndWriteNothingOutside)
{
    const QString outside = path(QStringLiteral("outside"));
    writeFile(QStringLiteral("outside/file"), "keep");
    struct Case
    {
        const char *name;
        QList<TarEntry> entries;
        QString named; // what the error names
    };
    const QList<Case> cases = {
        {"parent folder", {{"ok.txt"}, {"../x"}}, "../x"},
        {"parent folder deeper", {{"a/../../x"}}, "a/../../x"},
        {"absolute path", {{outside + QStringLiteral("/abs")}}, outside + QStringLiteral("/abs")},
        {"symbolic link to outside, then an entry through it",
         {{"link", AE_IFLNK, "../../outside"}, {"link/evil"}},
         "link"},
        {"absolute symbolic link", {{"link", AE_IFLNK, outside}}, "link"},
        {"hard link to outside", {{"hard", AE_IFREG, "../outside/file", true}}, "hard"},
        {"link climbing out through an earlier link",
         {{"a", AE_IFLNK, "."}, {"esc", AE_IFLNK, "a/.."}, {"esc/x"}},
         "esc -> a/.."},
        {"link made where an earlier link climbs through",
         {{"esc", AE_IFLNK, "a/.."}, {"a", AE_IFLNK, "."}, {"esc/x"}},
         "a -> ."},
        {"hard link moving an inner link up",
         {{"d/l", AE_IFLNK, ".."}, {"hard", AE_IFREG, "d/l", true}},
         "hard -> d/l"},
        {"the destination itself as a file", {{"."}}, "unsafe entry path: ."},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString archive = path(QStringLiteral("hostile%1.tar").arg(round));
        writeTar(archive, c.entries);
        const QString out = path(QStringLiteral("out%1/inner").arg(round++));
        Calls calls;
        calls.helper()->extract(archive, out, {});
        ASSERT_EQ(calls.exceptions.size(), 1);
        EXPECT_EQ(calls.exceptions[0].second, BitException::kFailed);
        EXPECT_NE(calls.exceptions[0].first.find(c.named.toStdString()), std::string::npos)
            << calls.exceptions[0].first;
        EXPECT_EQ(tree(outside),
                  (QMap<QString, QByteArray>{{"file", tree(outside).value("file")}}));
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(out).absolutePath() + QStringLiteral("/x")));
        EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/link")));
        EXPECT_FALSE(QFileInfo::exists(out + QStringLiteral("/hard")));
        EXPECT_EQ(linksLeadingOutside(QFileInfo(out).absolutePath()), QStringList());
    }
}

TEST_F(Bit7zHelperTest, TarOfTheCurrentFolderUnpacksIntoTheDestination)
{
    QProcess tar;
    tar.start(QStringLiteral("tar"), {"-C", path("payload"), "-cf", path("dot.tar"), "."});
    ASSERT_TRUE(tar.waitForFinished(60000));
    ASSERT_EQ(tar.exitCode(), 0) << tar.readAllStandardError().toStdString();

    Calls calls;
    calls.helper()->extract(path("dot.tar"), path("out"), {});
    EXPECT_TRUE(calls.exceptions.isEmpty()) << calls.exceptions.value(0).first;
    EXPECT_EQ(tree(path("out")), m_payload);
}

TEST_F(Bit7zHelperTest, LinksInsideTheDestinationAreKept)
{
    writeTar(path("links.tar"), {{"data/real.txt"},
                                 {"data/alias", AE_IFLNK, "real.txt"},
                                 {"data/copy", AE_IFREG, "data/real.txt", true},
                                 {"data/sub/back", AE_IFLNK, "../real.txt"},
                                 {"chain", AE_IFLNK, "data/alias"}});
    Calls calls;
    calls.helper()->extract(path("links.tar"), path("out"), {});
    EXPECT_TRUE(calls.exceptions.isEmpty()) << calls.exceptions.value(0).first;
    EXPECT_TRUE(QFileInfo(path("out/data/alias")).isSymLink());
    const auto files = tree(path("out"));
    EXPECT_EQ(files.value("data/copy"), files.value("data/real.txt"));
    for (const char *link : {"out/data/sub/back", "out/chain"})
        EXPECT_EQ(QFileInfo(path(link)).canonicalFilePath(),
                  QFileInfo(path("out/data/real.txt")).canonicalFilePath())
            << link;
}

TEST(ArchiveReader, ConfinedEntryPathTable)
{
    const QList<std::pair<QString, QString>> cases = {
        {"a/b.txt", "a/b.txt"},
        {"./a//b/", "a/b"},
        {"a/./b", "a/b"},
        {"../x", ""},
        {"a/../b", ""},
        {"/etc/passwd", ""},
        {"", ""},
        {".", "."},
        {"./", "."},
        {"..x/y", "..x/y"},
        {"a\\..\\b", "a\\..\\b"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.first.toStdString());
        EXPECT_EQ(ArchiveReader::confinedEntryPath(c.first), c.second);
    }
}

TEST_F(Bit7zHelperTest, LinkConfinementTable)
{
    struct Link
    {
        QString path;
        QString target;
    };
    struct Case
    {
        const char *name;
        QList<Link> earlier; // admitted and made on disk first
        Link link;
        bool admitted;
    };
    const QList<Case> cases = {
        {"sibling", {}, {"a/b", "c"}, true},
        {"one folder up", {}, {"a/b", "../c"}, true},
        {"above the destination", {}, {"a/b", "../../c"}, false},
        {"parent of the destination", {}, {"b", ".."}, false},
        {"absolute", {}, {"b", "/c"}, false},
        {"empty", {}, {"b", ""}, false},
        {"chain ending at a link", {{"a", "d"}}, {"b", "a"}, true},
        {"through an earlier link", {{"a", "."}}, {"b", "a/c"}, false},
        {"where an earlier link passes", {{"b", "a/c"}}, {"a", "."}, false},
        {"through itself", {}, {"a", "a/c"}, false},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = path(QStringLiteral("root%1").arg(round++));
        QDir().mkpath(root);
        LinkConfinement links(root);
        for (const Link &link : c.earlier) {
            ASSERT_TRUE(links.admitSymLink(link.path, link.target));
            ASSERT_TRUE(QFile::link(link.target, root + QLatin1Char('/') + link.path));
        }
        EXPECT_EQ(links.admitSymLink(c.link.path, c.link.target), c.admitted);
    }

    const QString root = path(QStringLiteral("hard"));
    writeFile(QStringLiteral("hard/d/file"), "x");
    ASSERT_TRUE(QFile::link(QStringLiteral(".."), root + QStringLiteral("/d/up")));
    LinkConfinement links(root);
    EXPECT_TRUE(links.admitHardLink(QStringLiteral("d/file")));
    EXPECT_FALSE(links.admitHardLink(QStringLiteral("d/up")));
}

TEST_F(Bit7zHelperTest, PacksAFileUnderItsNameAndAFolderAsItsContent)
{
    Calls calls;
    const auto helper = calls.helper();
    helper->run(Bit7zHelper::kCompress, path("payload/hello.txt"), path("file.log"), {});
    helper->compress(path("payload"), path("folder.zip"));
    EXPECT_TRUE(calls.exceptions.isEmpty());
    EXPECT_TRUE(calls.progress.isEmpty());

    for (const QString &archive : {path("file.log"), path("folder.zip")})
        sevenZip({"t", "-tzip", archive}, path());

    Calls unpack;
    QFile::rename(path("file.log"), path("file.zip"));
    unpack.helper()->extract(path("file.zip"), path("file-out"), {});
    EXPECT_EQ(tree(path("file-out")),
              (QMap<QString, QByteArray>{{"hello.txt", m_payload["hello.txt"]}}));
    unpack.helper()->extract(path("folder.zip"), path("folder-out"), {});
    EXPECT_EQ(tree(path("folder-out")), m_payload);
    EXPECT_TRUE(unpack.exceptions.isEmpty());
}

// Each entry of a ZIP archive: "d" for a folder, "-> text" for a link, the content of a file.
QMap<QString, QByteArray> zipEntries(const QString &file)
{
    QMap<QString, QByteArray> entries;
    archive *zip = archive_read_new();
    archive_read_support_format_zip(zip);
    if (archive_read_open_filename(zip, QFile::encodeName(file).constData(), 1 << 16) != ARCHIVE_OK)
        ADD_FAILURE() << archive_error_string(zip);
    archive_entry *entry = nullptr;
    while (archive_read_next_header(zip, &entry) == ARCHIVE_OK) {
        const QString name = QString::fromUtf8(archive_entry_pathname_utf8(entry));
        if (archive_entry_filetype(entry) == AE_IFLNK) {
            entries[name] = QByteArray("-> ") + archive_entry_symlink_utf8(entry);
        } else if (archive_entry_filetype(entry) == AE_IFDIR) {
            entries[name] = "d";
        } else {
            QByteArray content(int(archive_entry_size(entry)), Qt::Uninitialized);
            archive_read_data(zip, content.data(), size_t(content.size()));
            entries[name] = content;
        }
    }
    archive_read_free(zip);
    return entries;
}

TEST_F(Bit7zHelperTest, PackingAFolderStoresItsLinksAsLinks)
{
    writeFile(QStringLiteral("outside/secret"), "secret");
    writeFile(QStringLiteral("logs/client.log"), "log");
    QFile::link(QStringLiteral(".."), path("logs/up"));
    QFile::link(path("outside"), path("logs/ext"));
    QFile::link(path("outside/secret"), path("logs/secret.log"));

    Calls calls;
    calls.helper()->compress(path("logs"), path("logs.zip"));
    EXPECT_TRUE(calls.exceptions.isEmpty()) << calls.exceptions.value(0).first;
    EXPECT_EQ(zipEntries(path("logs.zip")),
              (QMap<QString, QByteArray>{
                  {"client.log", "log"},
                  {"up", "-> .."},
                  {"ext", "-> " + path("outside").toUtf8()},
                  {"secret.log", "-> " + path("outside/secret").toUtf8()},
              }));
}

TEST_F(Bit7zHelperTest, PackingAMissingSourceFailsWithoutWriting)
{
    Calls calls;
    calls.helper()->compress(path("missing"), path("x.zip"));
    ASSERT_EQ(calls.exceptions.size(), 1);
    EXPECT_EQ(calls.exceptions[0].second, BitException::kFileNotFound);
    EXPECT_FALSE(QFileInfo::exists(path("x.zip")));
}

TEST_F(Bit7zHelperTest, EmptyPathsAndOtherTypesDoNothing)
{
    const QStringList before = QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Calls calls;
    const auto helper = calls.helper();
    helper->run(Bit7zHelper::kExtract, {}, path("out"), {});
    helper->run(Bit7zHelper::kCompress, {}, path("a.zip"), {});
    helper->run(Bit7zHelper::kCompress, path("payload"), {}, {});
    helper->run(3, path("payload"), path("b.zip"), {});
    EXPECT_FALSE(calls.total.has_value());
    EXPECT_TRUE(calls.progress.isEmpty());
    EXPECT_TRUE(calls.exceptions.isEmpty());
    EXPECT_EQ(QDir(path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
}

TEST_F(Bit7zHelperTest, MissingCallbacksAreNotCalled)
{
    const QString archive = pack(QStringLiteral("pack.7z"), {"-t7z"});
    auto helper = std::make_shared<Bit7zHelper>();
    helper->extract(archive, path("out"), {});
    helper->extract(path("missing.7z"), path("out"), {});
    EXPECT_EQ(tree(path("out")), m_payload);
}

} // namespace

// A self-extractor's archive behind a program, unpacked from its offset; every file is named to
// the file callback with its output path before its bytes land.
TEST_F(Bit7zHelperTest, ArchiveBehindAPrefixUnpacksFromItsOffsetNamingEachFile)
{
    const QString archive = pack(QStringLiteral("plain.7z"), {QStringLiteral("-t7z")});
    QFile plain(archive);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    const QByteArray prefix = "MZ" + QByteArray(70001, '\x90');
    writeFile(QStringLiteral("sfx.exe"), prefix + plain.readAll());

    ArchiveReader reader(path(QStringLiteral("sfx.exe")), ArchiveReader::Format::SevenZip);
    reader.setStartOffset(prefix.size());
    const QString out = path(QStringLiteral("out"));
    QStringList named;
    reader.setFileCallback([&](const QString &output) {
        EXPECT_FALSE(QFileInfo::exists(output)) << output.toStdString();
        named << QDir(QFileInfo(out).canonicalFilePath()).relativeFilePath(output);
    });
    reader.extractTo(out);
    EXPECT_EQ(tree(out), m_payload);
    named.sort();
    EXPECT_EQ(named, (QStringList{"bin/elf", "data/random.bin", "data/zeros.bin", "hello.txt"}));

    // Without the offset the prefix is no archive.
    ArchiveReader fromStart(path(QStringLiteral("sfx.exe")), ArchiveReader::Format::SevenZip);
    EXPECT_THROW(fromStart.extractTo(path(QStringLiteral("out2"))), BitException);
}

TEST_F(Bit7zHelperTest, AbortFlagEndsTheOperationWithTheAbortCode)
{
    const QString archive = pack(QStringLiteral("abort.7z"), {QStringLiteral("-t7z")});
    struct Case
    {
        const char *name;
        int setAtFile;        // the flag is set when this file is named; -1: before the start
        int filesWrittenMost; // files at most on disk afterwards
    };
    const Case cases[] = {{"before the start", -1, 0}, {"at the second file", 1, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString out = path(QStringLiteral("out-%1").arg(c.setAtFile + 1));
        std::atomic<bool> abort{c.setAtFile < 0};
        int files = 0;
        std::optional<uint64_t> total;
        ArchiveReader reader(archive, ArchiveReader::Format::SevenZip);
        reader.setAbortFlag(&abort);
        reader.setTotalCallback([&](uint64_t value) { total = value; });
        reader.setFileCallback([&](const QString &) {
            if (files++ == c.setAtFile)
                abort = true;
        });
        try {
            reader.extractTo(out);
            ADD_FAILURE() << "not aborted";
        } catch (const BitException &error) {
            EXPECT_EQ(error.code(), BitException::kAborted);
        }
        EXPECT_TRUE(total.has_value()); // the total still comes first
        int onDisk = 0;
        QDirIterator it(out, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            ++onDisk;
        }
        EXPECT_LE(onDisk, c.filesWrittenMost);
    }
}
