// Where a program finds the shipped settings: from its own folder, in a build tree and in an
// installed tree, and never from where it was built.
#include "ProbeCopy.h"
#include "QtPrinters.h"
#include "Sandbox.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

const QString kKey = QStringLiteral("probe/where");

class ServiceSettingsTest : public SandboxTest
{
protected:
    // A data file at `relative` whose setting kKey names the file.
    void writeDataFile(const QString &relative)
    {
        const QJsonObject settings{{kKey, relative}};
        writeFile(relative, QJsonDocument(QJsonObject{{"settings", settings}}).toJson());
    }
};

TEST_F(ServiceSettingsTest, DataFileIsLookedUpFromTheProgramsFolder)
{
    struct Case
    {
        const char *name;
        QStringList files; // below the case's folder, which holds the program as bin/testprobe
        QString expected;  // the file in use; "" for none
    };
    const QString beside = QStringLiteral("bin/environments.json");
    const QString installed = QStringLiteral("share/zorvagames/environments.json");
    const QString userCopy = QStringLiteral("config/ZorvaGames/environments.json");
    const Case cases[] = {
        {"beside the program", {beside}, beside},
        {"in the installed tree's share folder", {installed}, installed},
        {"beside the program before the share folder", {beside, installed}, beside},
        {"the user's copy before both", {beside, installed, userCopy}, userCopy},
        {"nowhere", {}, {}},
    };
    int round = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString root = QStringLiteral("case%1/").arg(round++);
        const QString program = copyProbe(path(root + QStringLiteral("bin/testprobe")));
        for (const QString &file : c.files)
            writeDataFile(root + file);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"),
                           path(root + QStringLiteral("config")));

        const QStringList output
            = probeOutput(program, {QStringLiteral("setting"), kKey}, environment);
        const std::string printed = output.join(QLatin1Char('\n')).toStdString();
        const QString inUse = path(root + (c.expected.isEmpty() ? beside : c.expected));
        EXPECT_TRUE(output.contains(QStringLiteral("file=") + inUse)) << printed;
        const QString value = c.expected.isEmpty() ? QString() : root + c.expected;
        EXPECT_TRUE(output.contains(QStringLiteral("value=") + value)) << printed;
        const QString error = QStringLiteral("settings file %1 cannot be read").arg(inUse);
        EXPECT_EQ(output.filter(error).size(), c.expected.isEmpty() ? 1 : 0) << printed;
    }
}

} // namespace
