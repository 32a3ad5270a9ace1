#include "KivApplication.h"

#include "AppIdentity.h"
#include "AppInitialization.h"
#include "Catalogue.h"
#include "ControlStyle.h"
#include "KivMainViewManager.h"
#include "KivUpgradeDialog.h"
#include "MessageHandler.h"
#include "RepositoryModel.h"
#include "SharedMetaTypes.h"
#include "SpdLog.h"
#include "http.h"

#include <QFile>
#include <QTranslator>

#include <spdlog/spdlog.h>

// Outside the namespace: the resource's initialiser is a global function.
static void initUpdateResources()
{
    Q_INIT_RESOURCE(update);
}

namespace update {
namespace {

QString styleSheetOf(const QString &resource)
{
    QFile file(resource);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

KivApplication::KivApplication(int &argc, char **argv)
    : QApplication(argc, argv)
    , m_models(&KivApplication::createModel)
{}

KivApplication::~KivApplication()
{
    shutdown();
}

void KivApplication::setApplicationNames()
{
    platform::setDefaultSettingsFormat();
    QCoreApplication::setApplicationName(QStringLiteral("ZorvaGamesUpdate"));
    QCoreApplication::setOrganizationName(platform::kOrganizationName);
    QCoreApplication::setOrganizationDomain(platform::kOrganizationDomain);
}

QString KivApplication::decodeNotice(const QString &base64)
{
    return QString::fromUtf8(QByteArray::fromBase64(base64.toUtf8()));
}

std::shared_ptr<Model> KivApplication::createModel(int id)
{
    if (id == RepositoryModel::kModelId)
        return std::make_shared<RepositoryModel>();
    return nullptr;
}

void KivApplication::initialize()
{
    initSpdLog();
    registerSharedMetaTypes();
    HTTP::globalInit();
    qInstallMessageHandler(Util::qtMessageHandler);
}

std::shared_ptr<KivMainViewManager> KivApplication::viewManager()
{
    if (!m_viewManager)
        m_viewManager = std::make_shared<KivMainViewManager>();
    return m_viewManager;
}

void KivApplication::loadTranslations()
{
    const auto repository = ModelProvider::getModel<RepositoryModel>();
    if (!repository)
        return;
    auto *translator = new QTranslator();
    if (translator->load(QStringLiteral(":/translate/%1.qm").arg(repository->language())))
        installTranslator(translator);
    else
        delete translator;
}

bool KivApplication::startup()
{
    initControlResources();
    initCatalogueResources();
    initUpdateResources();
    setStyleSheet(styleSheetOf(QStringLiteral(":/qss/qss/app.qss"))
                  + styleSheetOf(QStringLiteral(":/qss/qss/update.qss")));
    loadTranslations();
    viewManager()->createWindow(0, {}, nullptr, false);

    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() <= 5) {
        SPDLOG_INFO("参数不够，无法更新。参数个数是:{}", arguments.size());
        return true;
    }
    SPDLOG_INFO("执行更新:argv[1]={},argv[2]={},argv[3]={},argv[4]={},argv[5]={}",
                arguments[1].toStdString(), arguments[2].toStdString(), arguments[3].toStdString(),
                arguments[4].toStdString(), arguments[5].toStdString());
    const QString notice = decodeNotice(arguments[2]);
    auto *dialog = new KivUpgradeDialog(nullptr, arguments[1], notice, arguments[3], arguments[4],
                                        arguments[5]);
    dialog->exec();
    return false;
}

void KivApplication::shutdown()
{
    if (m_shutDown)
        return;
    m_shutDown = true;
    // The tray needs no refresh here: the desktop drops an ended process's icons itself.
    m_models.clear();
    qInstallMessageHandler(nullptr);
    unInitSpdLog();
}

} // namespace update
