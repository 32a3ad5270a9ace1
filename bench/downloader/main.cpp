// The download engine's figures, side by side on loopback, printed as one table:
//  (a) first-install throughput of fetchrelay (verification off and on) against aria2c with the
//      platform client's option set and curl --parallel, all fetching the objects of a first
//      install from one nginx, and against what the disk takes durably: curl followed by one
//      "sync -f", and the installed tree written from memory by one thread with one syncfs;
//  (b) update traffic A -> B by kind of object, for whole-chunk changes and scattered single-block
//      edits, next to the bytes that changed and the bytes of a first install of B;
//  (c) peak RSS (wait4 ru_maxrss) of each tool, and of fetchrelay on content doubled in files and
//      bytes;
//  (d) a kill storm: an install from the local server with every answer delayed, killed eight
//      times while chunks are in flight, and the chunk bytes served over all runs against one
//      uninterrupted run.
// The generator writes the content for nginx's address; the local platform server answers the
// service calls. Every figure is the median of --runs runs, tools in rotated order.
#include "DataSet.h"
#include "DurableWrite.h"
#include "FetchrelayRunner.h"
#include "Machine.h"
#include "MeasuredProcess.h"
#include "Nginx.h"
#include "Traffic.h"

#include "DevServer.h"
#include "ServiceSettings.h"
#include "testsupport/KillStorm.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace {

// The three ids must differ: the tables of the base and the doubled content are added to the same
// local server, which also generates the storm content.
constexpr int kContentId = 31;
constexpr int kDoubledContentId = 41;
constexpr int kStormContentId = 51;
constexpr double kStormDelaySeconds = 0.12;
constexpr int kStormKills = 8;
// A double, so that dividing a byte count by it keeps the fraction.
constexpr double kBytesPerMiB = 1024.0 * 1024.0;

// parseOptions() overwrites each of these fields, so on the command line the parser's own default
// strings decide; a changed default has to be changed in both places.
struct Options
{
    double scale = 1.0;
    int runs = 3;
    int blockLength = 65536;
    int blocksPerChunk = 16;
    bool doubled = true;
    QString work;
    bool keep = false;
    QString fetchrelay = QStringLiteral(FETCHRELAY);
};

// Returns nothing for a value that does not parse or is out of range, which main() turns into exit
// code 2. For --help and unknown options parser.process() ends the program itself and does not
// come back here.
std::optional<Options> parseOptions(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Download engine figures: first-install throughput, update traffic and peak memory of "
        "fetchrelay against aria2c and curl on loopback."));
    parser.addHelpOption();
    const QCommandLineOption scale(QStringLiteral("scale"),
                                   QStringLiteral("Data set size factor (1: about 1 GiB)."),
                                   QStringLiteral("factor"), QStringLiteral("1"));
    const QCommandLineOption runs(QStringLiteral("runs"), QStringLiteral("Runs per figure."),
                                  QStringLiteral("n"), QStringLiteral("3"));
    const QCommandLineOption block(QStringLiteral("block-length"),
                                   QStringLiteral("Block length of the content."),
                                   QStringLiteral("bytes"), QStringLiteral("65536"));
    const QCommandLineOption perChunk(QStringLiteral("blocks-per-chunk"),
                                      QStringLiteral("Blocks per chunk of the content."),
                                      QStringLiteral("n"), QStringLiteral("16"));
    const QCommandLineOption noDouble(QStringLiteral("no-double"),
                                      QStringLiteral("Skip the run on doubled content."));
    const QCommandLineOption work(QStringLiteral("work"),
                                  QStringLiteral("Folder for content and installs."),
                                  QStringLiteral("dir"), QDir::tempPath());
    const QCommandLineOption keep(QStringLiteral("keep"),
                                  QStringLiteral("Keep the work folder afterwards."));
    const QCommandLineOption program(QStringLiteral("fetchrelay"),
                                     QStringLiteral("The fetchrelay to measure (e.g. an earlier "
                                                    "build, for figures before and after)."),
                                     QStringLiteral("path"), QStringLiteral(FETCHRELAY));
    parser.addOptions({scale, runs, block, perChunk, noDouble, work, keep, program});
    parser.process(app);

    Options options;
    bool scaleOk = false, runsOk = false, blockOk = false, perChunkOk = false;
    options.scale = parser.value(scale).toDouble(&scaleOk);
    options.runs = parser.value(runs).toInt(&runsOk);
    options.blockLength = parser.value(block).toInt(&blockOk);
    options.blocksPerChunk = parser.value(perChunk).toInt(&perChunkOk);
    options.doubled = !parser.isSet(noDouble);
    options.work = parser.value(work);
    options.keep = parser.isSet(keep);
    options.fetchrelay = parser.value(program);
    // The ok flags are tested as well as the ranges, because a text that is no number converts to
    // 0 and the message should cover both cases alike.
    if (!scaleOk || options.scale <= 0 || !runsOk || options.runs < 1 || !blockOk
        || options.blockLength < 1 || !perChunkOk || options.blocksPerChunk < 1) {
        std::fprintf(stderr, "bad option value; see --help\n");
        return std::nullopt;
    }
    return options;
}

// A fresh home, XDG folders, machine root and runtime folder for every program the bench starts,
// as the test runner gives each test.
class Sandbox
{
public:
    explicit Sandbox(const QString &parent, bool keep)
        : m_keep(keep)
    {
        // mkdtemp() replaces the X characters in place, so the pattern has to be a writable byte
        // array of our own, and it holds the folder's real name afterwards. If that fails, m_root
        // stays empty, which prepare() reports.
        QByteArray pattern = QFile::encodeName(parent + QStringLiteral("/fetchrelay-bench.XXXXXX"));
        if (mkdtemp(pattern.data()))
            m_root = QFile::decodeName(pattern);
    }
    ~Sandbox()
    {
        // The test for an empty root matters: QDir of an empty path is the current folder, and
        // that would be removed instead.
        if (!m_root.isEmpty() && !m_keep)
            QDir(m_root).removeRecursively();
    }

    // Changes the environment and current folder of the bench's own process, which child processes
    // inherit. It therefore has to succeed before Bench is built and starts anything; otherwise
    // programs would work in the user's real home and settings.
    bool prepare() const
    {
        if (m_root.isEmpty())
            return false;
        const std::pair<const char *, const char *> folders[] = {
            {"HOME", "home"},
            {"XDG_CONFIG_HOME", "config"},
            {"XDG_DATA_HOME", "data"},
            {"XDG_CACHE_HOME", "cache"},
            {"XDG_RUNTIME_DIR", "runtime"},
            {"ZORVA_MACHINE_ROOT", "machine"},
            {"ZORVA_RUNTIME_DIR", "zorva-runtime"}};
        for (const auto &[variable, folder] : folders) {
            // Written with this-> because the new variable already hides the method of the same
            // name in its own initializer.
            const QString path = this->path(QLatin1String(folder));
            // Open to the owner alone (0700), which the XDG rules demand of XDG_RUNTIME_DIR; the
            // other folders get the same mode.
            if (!QDir().mkpath(path) || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
                return false;
            qputenv(variable, QFile::encodeName(path));
        }
        return QDir::setCurrent(path(QStringLiteral("home")));
    }

    QString root() const { return m_root; }
    QString path(const QString &relative) const { return m_root + QLatin1Char('/') + relative; }

private:
    QString m_root;
    bool m_keep;
};

// The table goes to the local server, which answers for the content; the report tells which path
// is which kind of object and which bytes differ between versions.
struct Content
{
    QJsonObject table;
    QJsonObject report;
};

// Gives an empty object for a file that cannot be opened, for invalid JSON and for JSON whose top
// level is not an object, so a caller cannot tell these apart.
QJsonObject readJson(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Runs the content generator on `description`, writing into `outdir` for `base`.
std::optional<Content> generate(const QJsonObject &description, const QString &outdir,
                                const QString &base, const QString &scratch)
{
    // Placed beside the output folder, not in it: an outdir of "cdn/base" gives "cdn/base.json".
    const QString descriptionFile = outdir + QStringLiteral(".json");
    QFile file(descriptionFile);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(QJsonDocument(description).toJson(QJsonDocument::Compact)) < 0)
        return std::nullopt;
    // Closing flushes what is still buffered; the generator opens the file next and must find all
    // of it.
    file.close();
    // The output folder and the base address have to name the same place, as in "cdn/base" on disk
    // and m_base + "/base" over HTTP, because the content is written for that address.
    const Measured generator = runMeasured(
        {QStringLiteral("/usr/bin/python3"), QStringLiteral(ZG_CONTENT_SCRIPT), descriptionFile,
         outdir, QStringLiteral("--cdn-base"), base},
        scratch + QStringLiteral("/generator.log"));
    if (generator.exitCode != 0) {
        std::fprintf(stderr, "the content generator failed; see %s/generator.log\n",
                     qPrintable(scratch));
        return std::nullopt;
    }
    std::printf("  generated %s in %.0f s\n", qPrintable(outdir), generator.seconds);
    std::fflush(stdout);
    return Content{readJson(outdir + QStringLiteral("/service.json")),
                   readJson(outdir + QStringLiteral("/report.json"))};
}

// Takes a copy because it sorts. {3, 1, 2} gives 2, and {4, 1, 3, 2} gives (2 + 3) / 2 = 2.5. No
// values give 0, which ratio() shows as "n/a" when it is the denominator.
double median(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The samples of one row: wall seconds, peak RSS (KiB), peak threads and connections opened,
// and the first error met.
struct Samples
{
    // Stays empty when no run succeeded; the printing code tests this to choose between a row of
    // figures and a "failed" line.
    std::vector<double> seconds;
    std::vector<double> rssKiB;
    std::vector<double> threads;
    std::vector<double> connections;
    // fetchrelay's: seconds from its start to its last checksum index and to its first chunk.
    std::vector<double> headsDone;
    // These two lists can be shorter than the others: runFetchrelay() adds to them only when the
    // log gave both times.
    std::vector<double> firstChunk;
    QString error;

    // Independent of fail(): a run that finished but fetched something unexpected calls both, and
    // its row is then printed with the error as a note. A run that broke off calls fail() alone,
    // so its time does not enter the median.
    void add(double wall, long rss, int peakThreads = 0, int opened = 0)
    {
        seconds.push_back(wall);
        rssKiB.push_back(static_cast<double>(rss));
        threads.push_back(peakThreads);
        connections.push_back(opened);
    }
    void fail(const QString &text)
    {
        if (error.isEmpty())
            error = text;
    }
    double wall() const { return median(seconds); }
    double rssMiB() const { return median(rssKiB) / 1024.0; }
    double peakThreads() const { return median(threads); }
    double connectionsOpened() const { return median(connections); }
};

// Leaves an existing, empty folder whether or not there was one before, with any parents it needs.
void emptyFolder(const QString &path)
{
    QDir(path).removeRecursively();
    QDir().mkpath(path);
}

// Compares the size in UTF-8 bytes, which is what write() returns, and not in characters: "ä" is
// one character but two bytes.
bool writeText(const QString &path, const QString &text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(text.toUtf8()) == text.toUtf8().size();
}

// ratio(3, 2) gives "1.50". A zero denominator, as the median of a row without samples, gives
// "n/a" instead of a division by zero.
QString ratio(double numerator, double denominator)
{
    return denominator > 0 ? QString::number(numerator / denominator, 'f', 2)
                           : QStringLiteral("n/a");
}

QString mib(double bytes)
{
    return QString::number(bytes / kBytesPerMiB, 'f', 1);
}

// One update pattern's results.
struct UpdateFigures
{
    UpdateFigures(const QString &version, const QString &label)
        : version(version)
        , label(label)
    {}

    QString version;
    QString label;
    Traffic traffic; // of the last run: the bytes are the same in every run
    Samples update;
    // These two are worked out from the generator's report, not measured; the printed ratios set
    // the bytes nginx served against them.
    qint64 changedBytes = 0;
    qint64 neededChunkBytes = 0;
};

// Holds the state that the figures pass on to each other. firstInstall() supplies the object list,
// the served bytes and the tree layout; updates() reuses the served bytes' row for comparison in
// print() and collects the installs of A; doubledInstall() is compared with those installs. Only
// print() turns the samples into medians and ratios.
class Bench
{
public:
    Bench(const Options &options, Sandbox &sandbox)
        : m_options(options)
        , m_sandbox(sandbox)
        , m_nginx(sandbox.path(QStringLiteral("nginx")))
        , m_runner(m_server, m_nginx, sandbox.path(QStringLiteral("scratch")), options.fetchrelay)
    {}

    // The order of the steps is fixed. Content is generated for nginx's address, so the port comes
    // first; the data set must exist before the first install; and doubledInstall() deletes the
    // base content, so it has to follow firstInstall() and updates(). The result is 0 once the
    // table is printed, even when single rows in it say "failed".
    int run()
    {
        const QString scratch = m_sandbox.path(QStringLiteral("scratch"));
        QDir().mkpath(scratch);
        QString error;
        const QString nginxProgram = Nginx::program(&error);
        if (nginxProgram.isEmpty())
            return fail(error);
        // An empty result, for a tool that is not installed, does not stop the bench: runTool()
        // sees the empty program name and marks that tool's rows as failed.
        m_aria2c = QStandardPaths::findExecutable(QStringLiteral("aria2c"));
        m_curl = QStandardPaths::findExecutable(QStringLiteral("curl"));
        if (!m_server.start())
            return fail(QStringLiteral("local server: %1").arg(m_server.errorString()));
        m_server.writeServiceSettings();
        // Needs the port, so it follows start(), and it comes after writeServiceSettings() so that
        // this value is the one that stands.
        ServiceSettings::setValue(QStringLiteral("fetchrelay/api/live/mainland"),
                                  QStringLiteral("https://127.0.0.1:%1").arg(m_server.httpsPort()));

        // Chosen before anything is generated, because the address with this port is written into
        // the content. nginx must later be started on the same port or the content's addresses
        // lead nowhere.
        const int port = Nginx::freePort();
        m_base = QStringLiteral("http://127.0.0.1:%1").arg(port);
        const QString cdn = m_sandbox.path(QStringLiteral("cdn"));
        QDir().mkpath(cdn);

        const DataSetShape shape{kContentId, m_options.scale, m_options.blockLength,
                                 m_options.blocksPerChunk};
        m_dataSet = describeDataSet(shape);
        std::printf("Generating the data set (scale %g: %d files, %s MiB per version)...\n",
                    m_options.scale, m_dataSet.files, qPrintable(mib(m_dataSet.plainBytes)));
        std::fflush(stdout);
        const auto content = generate(m_dataSet.description, cdn + QStringLiteral("/base"),
                                      m_base + QStringLiteral("/base"), scratch);
        if (!content)
            return fail(QStringLiteral("no content"));
        m_content = *content;
        addTable(m_content.table);
        // The prefix is the folder below nginx's root, so keys read "base/..." as in the access
        // log. The doubled content is not added, since its figure uses just time and memory and
        // not the kinds of object.
        m_kinds.add(m_content.report, QStringLiteral("base"));

        // Serves the whole cdn folder, so the doubled content that is generated below it later is
        // reachable without a restart.
        if (!m_nginx.start(nginxProgram, cdn, port, &error))
            return fail(error);

        // The one figure whose failure ends the run, because the others' comparisons need its
        // object list and byte counts. The later steps record their errors in their samples or in
        // m_stormError, and the remaining figures are still printed.
        if (!firstInstall())
            return 1;
        updates();
        if (m_options.doubled)
            doubledInstall(shape, cdn, scratch);
        killStorm();
        print();
        return 0;
    }

private:
    // Returns 1 so that run() can pass it straight on as the exit code; firstInstall() uses it for
    // the message alone.
    int fail(const QString &text)
    {
        std::fprintf(stderr, "fetchrelay bench: %s\n", qPrintable(text));
        return 1;
    }

    void addTable(const QJsonObject &table)
    {
        m_server.command({{QStringLiteral("cmd"), QStringLiteral("distribution.add")},
                          {QStringLiteral("table"), table}});
    }

    // One folder for the installs of all figures, so each of them empties it before a first
    // install, and no two may run at the same time.
    QString game() const { return m_sandbox.path(QStringLiteral("game")); }

    // `run` counts from 0 and is shown from 1. The flush makes the line appear at once when stdout
    // is a pipe or a file.
    void progress(const char *what, int run)
    {
        std::printf("  %s, run %d of %d\n", what, run + 1, m_options.runs);
        std::fflush(stdout);
    }

    // Figure (a). An untimed first install of B warms the page cache and gives the objects the
    // other tools fetch.
    bool firstInstall()
    {
        std::printf("First install of B...\n");
        emptyFolder(game());
        // The empty argument is the version already installed, so this is a first install;
        // updates() passes A there. The last argument switches verification.
        const FetchrelayOutcome warm =
            m_runner.run(kContentId, game(), kVersionAligned, {}, false);
        if (!warm.error.isEmpty()) {
            fail(QStringLiteral("warm-up install: %1").arg(warm.error));
            return false;
        }
        // All of this must be taken before the timed rows start: the tools fetch m_objects through
        // the lists written from it, runTool() checks its bytes against m_firstInstall, and the
        // next fetchrelay run empties the folder that treeLayout() reads.
        m_objects = fetchedObjects(warm.requests);
        m_firstInstall = m_kinds.traffic(warm.requests);
        m_layout = treeLayout(game());
        writeObjectLists();

        // Ties each table row to the call that fills it, so that the loop below can start at any
        // row.
        struct Row
        {
            Samples *samples;
            std::function<void(Samples &)> run;
        };
        const std::vector<Row> rows = {{&m_fetchrelayOff,
                                        [this](Samples &s) {
                                            runFetchrelay(s, false);
                                        }},
                                       {&m_fetchrelayOn,
                                        [this](Samples &s) {
                                            runFetchrelay(s, true);
                                        }},
                                       {&m_aria2cSamples,
                                        [this](Samples &s) {
                                            runTool(s, aria2cCommand(), "aria2c");
                                        }},
                                       {&m_curlSamples,
                                        [this](Samples &s) {
                                            runTool(s, curlCommand(), "curl");
                                        }},
                                       {&m_curlSyncSamples,
                                        [this](Samples &s) {
                                            runTool(s, curlCommand(), "curl", true);
                                        }},
                                       {&m_durableSamples, [this](Samples &s) {
                                            runDurableWrite(s);
                                        }}};
        for (int run = 0; run < m_options.runs; ++run) {
            progress("first install", run);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                // Each round runs every row once but starts one row later: round 0 goes 0, 1, 2,
                // 3, 4, 5 and round 1 goes 1, 2, 3, 4, 5, 0. Over several runs the first place,
                // and whatever it costs or gains, does not stay with one tool.
                const Row &row = rows[(i + run) % rows.size()];
                row.run(*row.samples);
            }
        }
        return true;
    }

    // One timed first install of B into an empty folder, the same job as the warm-up. Leftover
    // files would let fetchrelay skip downloads and make the time worthless.
    void runFetchrelay(Samples &samples, bool verify)
    {
        emptyFolder(game());
        const FetchrelayOutcome outcome =
            m_runner.run(kContentId, game(), kVersionAligned, {}, verify);
        if (!outcome.error.isEmpty()) {
            samples.fail(outcome.error);
            return;
        }
        const QStringList fetched = fetchedObjects(outcome.requests);
        // Compared as sets, because parallel requests reach the log in varying order. Names are
        // compared and not just counts, so one object swapped for another is noticed too. The
        // sample is still added below, and the message becomes the row's note.
        if (QSet<QString>(fetched.begin(), fetched.end())
            != QSet<QString>(m_objects.begin(), m_objects.end()))
            samples.fail(QStringLiteral("fetched %1 objects, the warm-up %2")
                             .arg(fetched.size())
                             .arg(m_objects.size()));
        samples.add(outcome.seconds, outcome.maxRssKiB, outcome.peakThreads,
                    Nginx::connectionsOpened(outcome.requests));
        const IndexStep step = m_kinds.indexStep(outcome.requests);
        // A time of 0 means nothing of that kind was served, and subtracting the start from it
        // would give a huge negative number. With both present, a start at 1000.0 and a last index
        // at 1002.5 give 2.5 s.
        if (step.headsDone > 0 && step.firstChunk > 0) {
            samples.headsDone.push_back(step.headsDone - outcome.startedAt);
            samples.firstChunk.push_back(step.firstChunk - outcome.startedAt);
        }
    }

    // Shared by aria2c, curl and the durable write, and emptied before each of their runs.
    QString outputFolder() const { return m_sandbox.path(QStringLiteral("out")); }

    // Writes the same objects in the same order for both tools. It has to run after m_objects is
    // filled and before aria2cCommand() or curlCommand() is started, as those name the two files.
    void writeObjectLists()
    {
        QString aria2c, curl;
        for (const QString &object : m_objects) {
            const QString url = m_base + QLatin1Char('/') + object;
            // In aria2c's input file an indented line is an option of the address above it, so the
            // two spaces are needed. Its out= is relative to --dir, whereas curl's output carries
            // the full path.
            aria2c += QStringLiteral("%1\n  out=%2\n").arg(url, object);
            curl += QStringLiteral("url = \"%1\"\noutput = \"%2/%3\"\n")
                        .arg(url, outputFolder(), object);
        }
        writeText(m_sandbox.path(QStringLiteral("scratch/aria2c.list")), aria2c);
        writeText(m_sandbox.path(QStringLiteral("scratch/curl.list")), curl);
    }

    // The platform client's aria2 option set, without its RPC interface.
    QStringList aria2cCommand() const
    {
        // The program comes first in the list, and runTool() tests exactly that element to see
        // whether the tool is installed. The input file and the folder must match what
        // writeObjectLists() wrote.
        return {m_aria2c,
                QStringLiteral("--input-file=%1").arg(m_sandbox.path(QStringLiteral("scratch/aria2c.list"))),
                QStringLiteral("--dir=%1").arg(outputFolder()),
                QStringLiteral("--max-concurrent-downloads=20"),
                QStringLiteral("--max-connection-per-server=5"),
                QStringLiteral("--file-allocation=trunc"),
                QStringLiteral("--piece-length=4M"),
                QStringLiteral("--disk-cache=128M"),
                QStringLiteral("--log=%1").arg(m_sandbox.path(QStringLiteral("scratch/aria2c-info.log"))),
                QStringLiteral("--log-level=info"),
                QStringLiteral("--console-log-level=warn"),
                QStringLiteral("--summary-interval=0"),
                QStringLiteral("--enable-rpc=false"),
                QStringLiteral("--allow-overwrite=true"),
                QStringLiteral("--auto-file-renaming=false")};
    }

    // --create-dirs is needed because the objects lie in subfolders that the emptied output folder
    // no longer has. --fail makes an HTTP error a failed transfer instead of a saved error page.
    // The limit of 20 equals aria2c's number of concurrent downloads, so both get the same
    // parallelism, and the label in print() repeats it.
    QStringList curlCommand() const
    {
        return {m_curl,
                QStringLiteral("--parallel"),
                QStringLiteral("--parallel-max"),
                QStringLiteral("20"),
                QStringLiteral("--create-dirs"),
                QStringLiteral("--fail"),
                QStringLiteral("--silent"),
                QStringLiteral("--show-error"),
                QStringLiteral("--config"),
                m_sandbox.path(QStringLiteral("scratch/curl.list"))};
    }

    // The tree as the disk takes it durably, from memory.
    void runDurableWrite(Samples &samples)
    {
        QDir(outputFolder()).removeRecursively();
        QDir().mkpath(outputFolder());
        QString error;
        // Writes the layout of the warm-up's installed tree, not the downloaded objects, so this
        // row is comparable with fetchrelay's installs. A negative time means failure, with
        // `error` set.
        const double seconds = writeDurably(m_layout, outputFolder(), &error);
        if (seconds < 0) {
            samples.fail(error);
            return;
        }
        // No child process is measured here, so memory, threads and connections stay 0 in this
        // row.
        samples.add(seconds, 0);
    }

    // With `syncAfter`, one "sync -f" of the output's file system follows and is timed with it.
    void runTool(Samples &samples, const QStringList &command, const char *name,
                 bool syncAfter = false)
    {
        if (command.first().isEmpty()) {
            samples.fail(QStringLiteral("%1 is not installed").arg(QLatin1String(name)));
            return;
        }
        emptyFolder(outputFolder());
        // Taken before the tool starts, so that entriesSince() returns this run's requests alone.
        // That holds only while nothing else fetches from nginx.
        const qint64 logOffset = m_nginx.logSize();
        const Measured measured =
            runMeasured(command, m_sandbox.path(QStringLiteral("scratch/%1.out").arg(QLatin1String(name))));
        if (measured.exitCode != 0) {
            samples.fail(QStringLiteral("%1 exited with %2").arg(QLatin1String(name)).arg(measured.exitCode));
            return;
        }
        double seconds = measured.seconds;
        // Runs only after a successful download, and just its time is added: peak memory and
        // threads remain the tool's own. A download of 4.0 s and a sync of 1.5 s count as 5.5 s.
        if (syncAfter) {
            const Measured synced = runMeasured(
                {QStringLiteral("/usr/bin/sync"), QStringLiteral("-f"), outputFolder()},
                m_sandbox.path(QStringLiteral("scratch/sync.out")));
            if (synced.exitCode != 0) {
                samples.fail(QStringLiteral("sync -f exited with %1").arg(synced.exitCode));
                return;
            }
            seconds += synced.seconds;
        }
        const QList<Nginx::Entry> requests = m_nginx.entriesSince(logOffset);
        const Traffic traffic = m_kinds.traffic(requests);
        // Checks that the tool did the same work as fetchrelay. The total includes failed and
        // unknown requests, so an error page or a repeated download shows up as a difference. The
        // run still counts, with the message as its note.
        if (traffic.total() != m_firstInstall.total())
            samples.fail(QStringLiteral("%1 fetched %2 bytes, fetchrelay %3")
                             .arg(QLatin1String(name))
                             .arg(traffic.total())
                             .arg(m_firstInstall.total()));
        samples.add(seconds, measured.maxRssKiB, measured.peakThreads,
                    Nginx::connectionsOpened(requests));
    }

    // Figure (b): each run installs A (untimed, its peak RSS kept for figure (c)) and updates it.
    void updates()
    {
        // Built only for its byte counting over table and report; the two remaining members stay
        // empty.
        const DevServer::Content content{m_content.table, m_content.report, {}, {}};
        m_updates = {UpdateFigures(kVersionAligned, QStringLiteral("aligned chunks")),
                     UpdateFigures(kVersionScattered, QStringLiteral("scattered blocks"))};
        // By reference, since the figures are stored in m_updates itself and print() reads them
        // there.
        for (UpdateFigures &figures : m_updates) {
            std::printf("Update A -> %s (%s)...\n", qPrintable(figures.version),
                        qPrintable(figures.label));
            figures.changedBytes = content.changedBytes(kContentId, figures.version);
            figures.neededChunkBytes = content.changedChunkBytes(kContentId, figures.version);
            for (int run = 0; run < m_options.runs; ++run) {
                progress("update", run);
                // Each run starts again from an empty folder and a fresh A, because the update
                // before it left the folder at the newer version.
                emptyFolder(game());
                const FetchrelayOutcome install =
                    m_runner.run(kContentId, game(), kVersionA, {}, false);
                if (!install.error.isEmpty()) {
                    // Gives up this run but not the pattern: later runs may still succeed, and the
                    // row then shows their median with this error as a note.
                    figures.update.fail(QStringLiteral("install of A: %1").arg(install.error));
                    continue;
                }
                // Filled before the update is tried, so it counts even when the update fails. Both
                // patterns add to it: with 3 runs that makes up to 6 samples.
                m_baseInstallA.add(install.seconds, install.maxRssKiB);
                const FetchrelayOutcome update =
                    m_runner.run(kContentId, game(), figures.version, kVersionA, false);
                if (!update.error.isEmpty()) {
                    figures.update.fail(update.error);
                    continue;
                }
                figures.traffic = m_kinds.traffic(update.requests);
                figures.update.add(update.seconds, update.maxRssKiB);
            }
        }
    }

    // Figure (c), second part: a first install of content doubled in files and bytes. The
    // content of the other figures makes room for it first.
    void doubledInstall(const DataSetShape &shape, const QString &cdn, const QString &scratch)
    {
        // From here on the base content cannot be fetched any more, so no figure that needs it may
        // come after this one. The storm content comes from the local server and is not touched.
        emptyFolder(game());
        QDir(outputFolder()).removeRecursively();
        QDir(cdn + QStringLiteral("/base")).removeRecursively();

        // Keeps scale, block length and blocks per chunk, so the amount of content is what differs
        // between the two memory figures.
        DataSetShape twice = shape;
        twice.contentId = kDoubledContentId;
        twice.copies = 2;
        DataSet doubled = describeDataSet(twice);
        m_doubledBytes = doubled.plainBytes;
        m_doubledFiles = doubled.files;
        // Only the first version is installed.
        doubled.description.insert(
            QStringLiteral("versions"),
            QJsonArray{doubled.description.value(QStringLiteral("versions")).toArray().first()});
        std::printf("Generating the doubled data set (%d files, %s MiB)...\n", doubled.files,
                    qPrintable(mib(doubled.plainBytes)));
        std::fflush(stdout);
        // Written below the folder that nginx already serves, and generated for the matching
        // address.
        const auto content = generate(doubled.description, cdn + QStringLiteral("/double"),
                                      m_base + QStringLiteral("/double"), scratch);
        if (!content) {
            m_doubledInstall.fail(QStringLiteral("no doubled content"));
            return;
        }
        addTable(content->table);

        std::printf("First install of the doubled content...\n");
        for (int run = 0; run < m_options.runs; ++run) {
            progress("doubled install", run);
            emptyFolder(game());
            // Version A, as in the installs that updates() collected, because print() sets the two
            // memory figures against each other.
            const FetchrelayOutcome install =
                m_runner.run(kDoubledContentId, game(), kVersionA, {}, false);
            if (!install.error.isEmpty()) {
                m_doubledInstall.fail(install.error);
                continue;
            }
            m_doubledInstall.add(install.seconds, install.maxRssKiB);
        }
        emptyFolder(game());
    }

    // Figure (d), from the local server's CDN: one uninterrupted install, then the storm and a
    // run to the end, each from an empty game folder.
    void killStorm()
    {
        std::printf("Kill storm...\n");
        std::fflush(stdout);
        DevServer::ContentRequest request;
        // The local server generates and serves this content itself. nginx's log knows nothing of
        // it, so the bytes below come from the server's own counters.
        request.description = fetchrelay::testsupport::killStormContent(kStormContentId);
        const DevServer::Content content = m_server.generateContent(request);
        if (content.table.isEmpty()) {
            m_stormError = QStringLiteral("no storm content");
            return;
        }
        relayclient::LaunchOptions options;
        options.gameId = kStormContentId;
        options.contentId = kStormContentId;
        options.path = game();
        options.env = QStringLiteral("live");
        options.targetVersion = kVersionA;
        options.isSSD = 1;
        // Starts one fetchrelay and waits up to five minutes for state 8, with an empty text for
        // success. The storm's last run and the uninterrupted run share it, so both end by the
        // same rule.
        const auto runToTheEnd = [&]() -> QString {
            relayclient::RelayClient client;
            std::unique_ptr<QProcess> process
                = client.start(m_options.fetchrelay, client.signedArguments(options));
            if (!process)
                return QStringLiteral("fetchrelay did not start");
            // Remembered before the process is told to end: how it exits afterwards does not
            // change the result. Command 3 is sent either way, and a process still running after
            // 60 s is killed, so none is left to disturb the next run.
            const bool done = client.waitForCode(8, std::chrono::minutes(5)).has_value();
            client.sendCommand(kStormContentId, 3);
            if (!process->waitForFinished(60000))
                process->kill();
            return done ? QString() : QStringLiteral("no state 8");
        };

        // Both measurements begin the same way, with an empty folder, resetCdn() and the same
        // delay, or their byte counts could not be compared.
        emptyFolder(game());
        m_server.resetCdn();
        m_server.delayCdn(kStormDelaySeconds);
        if (const QString error = runToTheEnd(); !error.isEmpty()) {
            m_stormError = QStringLiteral("uninterrupted run: %1").arg(error);
            return;
        }
        // Has to be read before the next resetCdn().
        m_stormOneRun = m_server.cdnCounters().chunks.bytes;

        emptyFolder(game());
        m_server.resetCdn();
        m_server.delayCdn(kStormDelaySeconds);
        // The seed, the number of kills and the range from 8 to 30 chunk requests are described in
        // words by print(), so a change here needs one there.
        const fetchrelay::testsupport::KillStormOutcome storm
            = fetchrelay::testsupport::runKillStorm(m_server, m_options.fetchrelay, options, 59,
                                                    kStormKills, 8, 30);
        // Either an error of the storm itself or a failure reported by a killed run makes the byte
        // count meaningless, so the figure is dropped.
        if (!storm.error.isEmpty() || !storm.failures.empty()) {
            m_stormError = storm.error.isEmpty() ? QStringLiteral("a killed run reported a failure")
                                                 : storm.error;
            return;
        }
        // Neither the folder nor the counters are reset before this run: it continues with what
        // the killed runs left behind.
        if (const QString error = runToTheEnd(); !error.isEmpty()) {
            m_stormError = QStringLiteral("run after the kills: %1").arg(error);
            return;
        }
        // Covers the killed runs and the last one together. If one run takes 256 MiB and this is
        // 282 MiB, the printed ratio is 1.10, and the 26 MiB above one run were fetched again.
        m_stormFetched = m_server.cdnCounters().chunks.bytes;
        m_server.resetCdn();
        emptyFolder(game());
    }

    // `installed` tells whether the row ends with an unpacked tree. Only then is the rate of
    // installed bytes shown, otherwise a dash. With 600 MiB served, 1000 MiB plain and 4 s, the
    // two rates are 150.0 and 250.0 MiB/s.
    void printThroughputRow(const char *name, const Samples &samples, bool installed) const
    {
        if (samples.seconds.empty()) {
            std::printf("  %-26s failed: %s\n", name, qPrintable(samples.error));
            return;
        }
        const double wall = samples.wall();
        // The texts made by qPrintable() live until the end of this statement. Storing such a
        // pointer in a variable first would leave it dangling.
        std::printf("  %-26s %8.2f %12.1f %12s %10.1f %8.0f %8.0f%s%s\n", name, wall,
                    m_firstInstall.total() / kBytesPerMiB / wall,
                    installed ? qPrintable(QString::number(m_dataSet.plainBytes / kBytesPerMiB / wall, 'f', 1))
                              : "-",
                    samples.rssMiB(), samples.peakThreads(), samples.connectionsOpened(),
                    samples.error.isEmpty() ? "" : "  note: ",
                    qPrintable(samples.error));
    }

    // Reads the collected samples and changes nothing, so it comes last in run(). Parts whose runs
    // all failed print their error in place of figures.
    void print() const
    {
        std::printf("\nMachine: %s\n", qPrintable(describeMachine(m_sandbox.root())));
        std::printf("Data set: scale %g, %d files, %s MiB plain per version, half "
                    "incompressible (gzip), half compressible (zstd); block %d bytes, %d blocks per chunk. Medians of %d runs, tools "
                    "in rotated order, warm page cache, loopback nginx.\n",
                    m_options.scale, m_dataSet.files, qPrintable(mib(m_dataSet.plainBytes)),
                    m_options.blockLength, m_options.blocksPerChunk, m_options.runs);

        // The size of a Qt list has a type that varies by platform, so it is cast to fit %lld.
        std::printf("\n(a) First install of B: %lld objects, %s MiB served "
                    "(manifest %s, heads %s, chunks %s MiB)\n",
                    static_cast<long long>(m_objects.size()), qPrintable(mib(m_firstInstall.total())),
                    qPrintable(mib(m_firstInstall.manifests)), qPrintable(mib(m_firstInstall.heads)),
                    qPrintable(mib(m_firstInstall.chunks)));
        std::printf("  %-26s %8s %12s %12s %10s %8s %8s\n", "tool", "wall s", "object MiB/s",
                    "inst. MiB/s", "peak RSS MiB", "threads", "conns");
        printThroughputRow("fetchrelay, verify off", m_fetchrelayOff, true);
        printThroughputRow("fetchrelay, verify on", m_fetchrelayOn, true);
        printThroughputRow("aria2c (client options)", m_aria2cSamples, false);
        printThroughputRow("curl --parallel (20)", m_curlSamples, false);
        printThroughputRow("curl + one sync -f", m_curlSyncSamples, false);
        printThroughputRow("durable write (memory)", m_durableSamples, true);
        // The medians of the successful runs; 0 for a tool that has none.
        const double off = m_fetchrelayOff.wall(), on = m_fetchrelayOn.wall();
        const double aria2c = m_aria2cSamples.wall(), curl = m_curlSamples.wall();
        const double curlSync = m_curlSyncSamples.wall(), durable = m_durableSamples.wall();
        // For the same bytes, the ratio of two throughputs is the inverse ratio of their times,
        // which is why the arguments look swapped. "verify off / (curl + sync)" is ratio(curlSync,
        // off): 6 s against 5 s gives 1.20, so fetchrelay is 1.2 times as fast. A tool without
        // samples shows as "n/a" in the denominator and as 0.00 in the numerator.
        std::printf("  throughput ratios: verify off / (curl + sync) %s (goal >= 1.1), verify off "
                    "/ durable write %s (goal >= 0.8), verify off / aria2c %s (goal >= 5), "
                    "verify on / verify off %s (goal >= 0.85); verify off / curl (unsynced) %s\n",
                    qPrintable(ratio(curlSync, off)), qPrintable(ratio(durable, off)),
                    qPrintable(ratio(aria2c, off)), qPrintable(ratio(off, on)),
                    qPrintable(ratio(curl, off)));
        // Times relative to fetchrelay's own start. They read 0.00 when no run logged both a
        // checksum index and a chunk.
        std::printf("  fetchrelay's index step, s from its start (verify off / on): last checksum "
                    "index served %.2f / %.2f, first chunk served %.2f / %.2f\n",
                    median(m_fetchrelayOff.headsDone), median(m_fetchrelayOn.headsDone),
                    median(m_fetchrelayOff.firstChunk), median(m_fetchrelayOn.firstChunk));

        std::printf("\n(b) Update traffic A -> B, MiB (nginx log; fetchrelay verify off)\n");
        std::printf("  %-17s %9s %8s %8s %8s %8s %8s | %8s %8s %8s | %10s %10s %10s %8s\n",
                    "pattern", "manifests", "heads", "cross", "chunks", "other", "total",
                    "changed", "needed", "B first", "chunk/need", "upd/chg", "upd/first",
                    "RSS MiB");
        for (const UpdateFigures &figures : m_updates) {
            if (figures.update.seconds.empty()) {
                std::printf("  %-17s failed: %s\n", qPrintable(figures.label),
                            qPrintable(figures.update.error));
                continue;
            }
            // From the last successful run, while the memory in the same row is the median over
            // the runs.
            const Traffic &t = figures.traffic;
            // chunk/need compares chunk bytes with the bytes of the changed chunks, so 1.00 means
            // that none was fetched needlessly. upd/chg sets all traffic, indexes included,
            // against the changed bytes: 54 MiB served for 50 MiB changed is 1.08.
            std::printf("  %-17s %9s %8s %8s %8s %8s %8s | %8s %8s %8s | %10s %10s %10s %8.1f%s%s\n",
                        qPrintable(figures.label), qPrintable(mib(t.manifests)),
                        qPrintable(mib(t.heads)), qPrintable(mib(t.crossIndexes)),
                        qPrintable(mib(t.chunks)), qPrintable(mib(t.other)),
                        qPrintable(mib(t.total())), qPrintable(mib(figures.changedBytes)),
                        qPrintable(mib(figures.neededChunkBytes)),
                        qPrintable(mib(m_firstInstall.total())),
                        qPrintable(ratio(t.chunks, figures.neededChunkBytes)),
                        qPrintable(ratio(t.total(), figures.changedBytes)),
                        qPrintable(ratio(t.total(), m_firstInstall.total())),
                        figures.update.rssMiB(), figures.update.error.isEmpty() ? "" : "  note: ",
                        qPrintable(figures.update.error));
        }
        std::printf("  goals: chunk/need = 1.00 for both; upd/chg <= 1.10 for aligned chunks\n");

        std::printf("\n(c) Peak RSS (ru_maxrss)\n");
        // Uses the curl row without the sync.
        std::printf("  first install of B: fetchrelay verify off %.1f MiB, verify on %.1f MiB, "
                    "aria2c %.1f MiB, curl %.1f MiB; fetchrelay (off) / aria2c %s (goal <= 0.5)\n",
                    m_fetchrelayOff.rssMiB(), m_fetchrelayOn.rssMiB(), m_aria2cSamples.rssMiB(),
                    m_curlSamples.rssMiB(),
                    qPrintable(ratio(m_fetchrelayOff.rssMiB(), m_aria2cSamples.rssMiB())));
        // Three cases: figures when at least one doubled install succeeded, the error when it was
        // wanted but none did, and no line at all with --no-double.
        if (!m_doubledInstall.seconds.empty()) {
            std::printf("  first install of A: base %.1f MiB (%d files, %s MiB), doubled %.1f MiB "
                        "(%d files, %s MiB); doubled / base %s (goal <= 1.2)%s%s\n",
                        m_baseInstallA.rssMiB(), m_dataSet.files,
                        qPrintable(mib(m_dataSet.plainBytes)), m_doubledInstall.rssMiB(),
                        m_doubledFiles, qPrintable(mib(m_doubledBytes)),
                        qPrintable(ratio(m_doubledInstall.rssMiB(), m_baseInstallA.rssMiB())),
                        m_doubledInstall.error.isEmpty() ? "" : "  note: ",
                        qPrintable(m_doubledInstall.error));
        } else if (m_options.doubled) {
            std::printf("  doubled content: failed: %s\n", qPrintable(m_doubledInstall.error));
        }

        // The chunk count 256 is written here as a plain number, while the chunk size comes from
        // the storm's own constant, so new storm content needs a look at this line. The delay of
        // 0.12 s prints as 120 ms.
        std::printf("\n(d) Kill storm: first install of %d chunks of %lld KiB and a few smaller "
                    "files from the local server, every answer delayed %.0f ms, %d kills "
                    "(SIGKILL) after 8 to 30 further chunk requests, fixed seed\n",
                    256,
                    static_cast<long long>(fetchrelay::testsupport::kKillStormChunkBytes / 1024),
                    kStormDelaySeconds * 1000, kStormKills);
        // killStorm() sets this text on each early return, so an empty one means that both byte
        // counts were measured.
        if (!m_stormError.isEmpty())
            std::printf("  failed: %s\n", qPrintable(m_stormError));
        else
            std::printf("  chunk MiB over all runs %s, one run %s; ratio %s (goal <= 1.2)\n",
                        qPrintable(mib(m_stormFetched)), qPrintable(mib(m_stormOneRun)),
                        qPrintable(ratio(m_stormFetched, m_stormOneRun)));
    }

    // References to objects owned by main(), which must outlive the bench.
    const Options &m_options;
    Sandbox &m_sandbox;
    DevServer m_server;
    Nginx m_nginx;
    // Declared after the server and nginx because it is constructed from both, and members are
    // built in this order and destroyed in reverse.
    FetchrelayRunner m_runner;
    QString m_aria2c;
    QString m_curl;
    QString m_base;
    DataSet m_dataSet;
    Content m_content;
    ObjectKinds m_kinds;
    QStringList m_objects;
    Traffic m_firstInstall;
    Samples m_fetchrelayOff, m_fetchrelayOn, m_aria2cSamples, m_curlSamples, m_curlSyncSamples,
        m_durableSamples;
    // Taken from the warm-up install, and the input of each durable write.
    QList<QPair<QString, qint64>> m_layout;
    QString m_stormError;
    qint64 m_stormOneRun = 0;
    qint64 m_stormFetched = 0;
    std::vector<UpdateFigures> m_updates;
    // Both are first installs of version A without verification, which makes their peak memory
    // comparable.
    Samples m_baseInstallA, m_doubledInstall;
    qint64 m_doubledBytes = 0;
    int m_doubledFiles = 0;
};

} // namespace

int main(int argc, char **argv)
{
    // Handled before anything else, so that a start with this switch creates no work folder and
    // never reaches parseOptions(), which does not know the switch.
    if (argc > 1 && qstrcmp(argv[1], kMeasureChildSwitch) == 0)
        return measureChildMain(argc, argv);

    QCoreApplication app(argc, argv);
    const std::optional<Options> options = parseOptions(app);
    if (!options)
        return 2;
    // Declared before the bench so that it is destroyed after it: the work folder goes away only
    // once nginx, the server and the runner have been destroyed.
    Sandbox sandbox(options->work, options->keep);
    // Must precede the Bench, whose constructor already takes paths below the sandbox's root.
    if (!sandbox.prepare()) {
        std::fprintf(stderr, "fetchrelay bench: cannot prepare a work folder in %s\n",
                     qPrintable(options->work));
        return 1;
    }
    std::printf("Work folder: %s\n", qPrintable(sandbox.root()));
    Bench bench(*options, sandbox);
    return bench.run();
}
