#include "HollinModel.h"

#include "CurlSupport.h"
#include "File.h"
#include "GameStateModel.h"
#include "ModelProvider.h"
#include "Random.h"
#include "Runner.h"
#include "ServiceSettings.h"

#include <QDebug>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTextStream>
#include <QXmlStreamReader>

#include <curl/curl.h>

#include <memory>

namespace {

constexpr int kHollinGameId = 45;
constexpr int kClassicGameId = 58;
const QString kCommonConfig = QStringLiteral("game/common_conf.xml");
const QString kDefaultServer = QStringLiteral("3");
const QString kHostSetting = QStringLiteral("service/hollin/host");

QString screenDocument()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("root"));
    QDomElement screen = document.createElement(QStringLiteral("screen"));
    for (const auto &[name, value] : {std::pair{"width", "1920"}, std::pair{"height", "1017"}}) {
        QDomElement element = document.createElement(QString::fromLatin1(name));
        element.appendChild(document.createTextNode(QString::fromLatin1(value)));
        screen.appendChild(element);
    }
    root.appendChild(screen);
    document.appendChild(root);
    return document.toString(1);
}

// Gives the first child element `name` of `root` the text `value`; an element without a text
// node gets one.
void setChildText(QDomDocument &document, QDomElement root, const QString &name,
                  const QString &value)
{
    QDomElement element = root.firstChildElement(name);
    if (element.isNull()) {
        element = document.createElement(name);
        root.appendChild(element);
    }
    if (element.firstChild().isNull())
        element.appendChild(document.createTextNode(value));
    else
        element.firstChild().setNodeValue(value);
}

size_t appendReply(char *data, size_t size, size_t count, void *reply)
{
    static_cast<std::string *>(reply)->append(data, size * count);
    return size * count;
}

} // namespace

HollinModel::HollinModel()
{
    bool isNumber = false;
    const int lastClassic =
        readConfigValue(QStringLiteral("lastclassic1"), kCommonConfig).toInt(&isNumber);
    m_currentGameId = isNumber && lastClassic == 1 ? kClassicGameId : kHollinGameId;
}

QString HollinModel::configPath(const QString &relativePath) const
{
    const auto state = ModelProvider::getModel<GameStateModel>();
    const QString folder = state ? state->getGameInstallDir(kHollinGameId) : QString();
    return QDir::toNativeSeparators(folder + QLatin1Char('/') + relativePath);
}

QString HollinModel::readConfigValue(const QString &element, const QString &relativePath) const
{
    QFile file(configPath(relativePath));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Could not open file for reading";
        return {};
    }
    QXmlStreamReader reader(&file);
    while (!reader.atEnd() && !reader.hasError()) {
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == element)
            return reader.readElementText().trimmed();
    }
    return {};
}

void HollinModel::writeDefault(const QString &relativePath, const QString &documentText)
{
    const QString path = configPath(relativePath);
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        qDebug() << "Could not open file";
        return;
    }
    QTextStream(&file) << documentText;
}

void HollinModel::ensureScreenConfigs()
{
    for (const QString &relative :
         {QStringLiteral("game/conf.xml"), QStringLiteral("game/conf_classic.xml")}) {
        if (!QFile::exists(configPath(relative)))
            writeDefault(relative, screenDocument());
    }
}

void HollinModel::writeDefaultCommonConfig()
{
    QDomDocument document;
    QDomElement root = document.createElement(QStringLiteral("root"));
    document.appendChild(root);
    setChildText(document, root, QStringLiteral("lastclassic1"), QStringLiteral("0"));
    setChildText(document, root, QStringLiteral("selectServer"), kDefaultServer);
    writeDefault(kCommonConfig, document.toString(1));
}

QString HollinModel::getSelectServer()
{
    const QString server = readConfigValue(QStringLiteral("selectServer"), kCommonConfig);
    bool isNumber = false;
    const int value = server.toInt(&isNumber);
    if (!isNumber)
        return kDefaultServer;
    if (value == 1 || value == 2) {
        Runner::threadPool()->start([self = shared_from_this()] {
            static_cast<HollinModel &>(*self).setSelectServer(kDefaultServer);
        });
        return kDefaultServer;
    }
    return server;
}

void HollinModel::setSelectServer(const QString &server)
{
    QMutexLocker lock(&m_commonMutex);
    const QString path = configPath(kCommonConfig);
    if (!QFile::exists(path))
        writeDefaultCommonConfig();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        qDebug() << "Could not open file for reading and writing";
        return;
    }
    QDomDocument document;
    if (!document.setContent(&file)) {
        qDebug() << "Failed to load document";
        return;
    }
    file.close();
    QDomElement root = document.documentElement();
    setChildText(document, root, QStringLiteral("selectServer"), server);
    setChildText(document, root, QStringLiteral("lastclassic1"),
                 server == QLatin1String("4") ? QStringLiteral("1") : QStringLiteral("0"));
    // A new file renamed over the old one: a failed write leaves the player's settings whole.
    QByteArray text;
    QTextStream stream(&text);
    document.save(stream, 4, QDomNode::EncodingFromDocument);
    stream.flush();
    if (!Util::File::writeAtomically(path, text))
        qDebug() << "Could not write file";
}

int HollinModel::fetchExeVersion()
{
    // libcurl counts its global initialisations; this pair nests in the start-up's.
    curl_global_init(CURL_GLOBAL_ALL);
    std::string reply;
    if (CURL *handle = curl_easy_init()) {
        const std::string url = "https://" + ServiceSettings::text(kHostSetting).toStdString()
            + "/game_notice/exe_version";
        curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
        curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
        // An error status is a failed transfer: its body is no percentage.
        curl_easy_setopt(handle, CURLOPT_FAILONERROR, 1L);
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, 1000L);
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &appendReply);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &reply);
        TrustedRoots::fromSettings()->secure(handle);
        if (curl_easy_perform(handle) != CURLE_OK)
            reply.clear();
        curl_easy_cleanup(handle);
    }
    curl_global_cleanup();
    // A leading decimal number, as atoi reads it.
    const QByteArray text = QByteArray::fromStdString(reply).trimmed();
    int end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+'))
        ++end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return text.left(end).toInt();
}

bool HollinModel::useFutureExecutable()
{
    const auto draw = Util::randomBetween(0, 98);
    return draw < fetchExeVersion();
}
