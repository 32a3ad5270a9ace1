/*
 * Makes a QML engine's network requests pass through withTrustedTls(): the engine asks the factory
 * for managers, and each manager adjusts a request before Qt sends it.
 */
#include "QmlNetwork.h"

#include "TrustedTls.h"

#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>

namespace {

class TrustedAccessManager : public QNetworkAccessManager
{
public:
    explicit TrustedAccessManager(QObject *parent)
        : QNetworkAccessManager(parent)
    {}

protected:
    // get(), post() and the other calls all end in this virtual, so one override covers them.
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request,
                                 QIODevice *outgoingData) override
    {
        return QNetworkAccessManager::createRequest(op, Util::Net::withTrustedTls(request),
                                                    outgoingData);
    }
};

class TrustedAccessManagerFactory : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override
    {
        // The parent deletes the manager; the factory keeps no pointer to it.
        return new TrustedAccessManager(parent);
    }
};

} // namespace

namespace Util {

void useTrustedNetwork(QQmlEngine *engine)
{
    // The engine does not own its factory: one serves every engine of the process.
    static TrustedAccessManagerFactory factory;
    // Set this before the engine loads any QML, as managers already created are not replaced.
    engine->setNetworkAccessManagerFactory(&factory);
}

} // namespace Util
