// The upgrade manager's log uploads: packed, uploaded with the session's file-picker token and
// reported with the upload's outcome.
#include "MiscModel.h"
#include "UpgradeManager.h"
#include "WorkerModelTest.h"

#include "File.h"

#include <nlohmann/json.hpp>

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace {

using nlohmann::json;

const QByteArray kUpload = "/zidorazavud/file/new/";
const QByteArray kReport = "/app/v1/event/client_log_upload";

class LogUploadTest : public WorkerModelTest
{
protected:
    void SetUp() override
    {
        WorkerModelTest::SetUp();
        const QDir logs(Util::File::writeLocation(Util::File::kLogs));
        // The ids passed by the "a game's log" row, 7 and 8, name the file 7_8.log. No file is
        // made for the same call with true as its last argument, so that row fails while packing
        // and reaches no upload.
        for (const char *name : {"platform.txt", "nubo_log.txt", "7_8.log"}) {
            QFile file(logs.filePath(QLatin1String(name)));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("a log line\n");
        }
    }

    // The next report, once it arrived.
    json nextReport()
    {
        // Compares with the count left by the previous call, so a test has to call this once for
        // each report it causes. With reports at 2 it waits for a third request, then moves the
        // counter to 3. A skipped call would let the next one return at once with an older report.
        // A body that is not JSON gives a discarded value instead of an exception.
        const int seen = reports;
        EXPECT_TRUE(waitUntil([&] { return server.requestsTo(kReport).size() > seen; }));
        reports = server.requestsTo(kReport).size();
        return json::parse(server.requestsTo(kReport).last().body.toStdString(), nullptr, false);
    }

    UpgradeManager manager;
    // How many reports nextReport() has already passed over in this test.
    int reports = 0;
};

TEST_F(LogUploadTest, EachUploadReportsItsOutcome)
{
    const QByteArray record = R"({"url":"https://files/1","size":5})";
    struct Row
    {
        const char *name;
        std::function<void(UpgradeManager &)> slot;
        // The {} of the missing-log row makes an empty optional, not a default reply, so that row
        // scripts no answer and expects no upload.
        std::optional<DevServer::Reply> upload; // unset: nothing is uploaded
        int logType;
        // Three strings in braces become a JSON array, read below by index 0 to 2.
        json expected; // success, fail_reason, the uploaded body in the url's record
    };
    DevServer::Reply accepted;
    accepted.headers = {{"Content-Type", "application/json"}};
    accepted.body = record;
    DevServer::Reply failed = accepted;
    failed.status = 500;
    const std::string url = record.toStdString();
    const Row rows[] = {
        {"platform logs", [](UpgradeManager &m) { m.onUploadLog(2); }, accepted, 2,
         {"1", "", url}},
        {"upload answered 500", [](UpgradeManager &m) { m.onUploadLog(2); }, failed, 2,
         {"0", "http request error", ""}},
        {"a game's log", [](UpgradeManager &m) { m.onUploadNativeLog(7, 8, 3, false); }, accepted,
         3, {"1", "", url}},
        {"a missing log", [](UpgradeManager &m) { m.onUploadNativeLog(7, 8, 3, true); }, {}, 3,
         {"0", "compress file error, error code is: -2147024894", ""}},
        {"the emulator's log", [](UpgradeManager &m) { m.onUploadNuboLog(5); }, accepted, 5,
         {"1", "", url}},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        // Requests of earlier rows stay in the server's list, so the row is judged by the
        // difference: one more upload if it has a reply, none otherwise.
        const int uploads = server.requestsTo(kUpload).size();
        if (row.upload)
            server.script("POST", kUpload, *row.upload);
        row.slot(manager);
        const json report = nextReport();
        EXPECT_EQ(report["log_type"], row.logType);
        EXPECT_EQ(report["success"], row.expected[0]);
        EXPECT_EQ(report["fail_reason"], row.expected[1]);
        // The url is the upload's record text, which carries the service's answer as "body".
        const json uploaded = json::parse(report["url"].get<std::string>(), nullptr, false);
        // A url that does not parse to an object counts as an empty string, which is what the two
        // failing rows expect. For an accepted upload, "body" holds the answer as text, so it is
        // compared with the raw record and not with a nested object.
        EXPECT_EQ(uploaded.is_object() ? uploaded["body"] : json(""), row.expected[2])
            << report["url"];
        EXPECT_EQ(server.requestsTo(kUpload).size(), uploads + (row.upload ? 1 : 0));
        if (row.upload) {
            // A ZIP archive went up.
            EXPECT_TRUE(server.requestsTo(kUpload).last().body.startsWith("PK\x03\x04"));
        }
    }
}

TEST_F(LogUploadTest, OnlyTheSettingsUploadIsAcknowledged)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy acknowledged(misc.get(), &MiscModel::sigUpload2GameLogAck);
    DevServer::Reply accepted;
    accepted.body = R"({"url":"u"})";
    server.script("POST", kUpload, accepted, 2);
    // The silent upload goes first, while the spy is still empty. Its report shows that the upload
    // is over, and the event loop then runs once more to deliver an acknowledgement that might
    // still be queued, so a count of 0 means none was sent.
    manager.onSilentUploadAllLog();
    nextReport();
    QCoreApplication::processEvents();
    EXPECT_EQ(acknowledged.count(), 0);
    manager.onUpload2GameLog();
    nextReport();
    ASSERT_TRUE(waitUntil([&] { return acknowledged.count() == 1; }));
    EXPECT_EQ(acknowledged.takeFirst().value(0), QVariant(true));
}

// A 500 answer has to show in both places: success "0" in the report and false in the
// acknowledgement. The signal is still sent, so whoever waits for it gets an answer after a
// failure too.
TEST_F(LogUploadTest, TheAcknowledgementCarriesTheServersAnswer)
{
    const auto misc = ModelProvider::getModel<MiscModel>();
    QSignalSpy acknowledged(misc.get(), &MiscModel::sigUpload2GameLogAck);
    DevServer::Reply refused;
    refused.status = 500;
    server.script("POST", kUpload, refused);
    manager.onUpload2GameLog();
    EXPECT_EQ(nextReport()["success"], "0");
    ASSERT_TRUE(waitUntil([&] { return acknowledged.count() == 1; }));
    EXPECT_EQ(acknowledged.takeFirst().value(0), QVariant(false)) << "a refused upload is no success";
}

TEST_F(LogUploadTest, MiscModelSignalsReachTheSlots)
{
    // The other tests call the slots directly; here the signal is the sole way in. The 4 it
    // carries has to come out as the report's log_type.
    manager.connectSignals();
    DevServer::Reply accepted;
    accepted.body = R"({"url":"u"})";
    server.script("POST", kUpload, accepted);
    emit ModelProvider::getModel<MiscModel>()->sigUploadNuboLog(4);
    EXPECT_EQ(nextReport()["log_type"], 4);
}

} // namespace
