/*
 * Parses the process arguments once, at construction, and answers later queries from that result.
 * The QCoreApplication must therefore exist before a manager is created.
 */
#include "util/PostUpdateOptionManager.h"

#include <QCoreApplication>

#include <spdlog/spdlog.h>

namespace postupdate {

PostUpdateOptionManagerImpl::PostUpdateOptionManagerImpl()
    : m_replace({QStringLiteral("replace"), QStringLiteral("r")},
                QStringLiteral("copy the files related to uninstallation"))
    , m_uninstallGames({QStringLiteral("uninstallGame"), QStringLiteral("u")},
                       QStringLiteral("uninstall all games"))
{
    // Must precede parse(). Qt would otherwise read "-replace" as the bundled short options r, e,
    // p and so on; now it is one name, and "-r" still works.
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addHelpOption();
    m_parser.addOption(m_replace);
    m_parser.addOption(m_uninstallGames);
    // parse() returns on a bad argument, where process() would end the program.
    if (!m_parser.parse(QCoreApplication::arguments()))
        SPDLOG_ERROR("argument error {}", m_parser.errorText().toStdString());
}

bool PostUpdateOptionManagerImpl::isSetReplaceQlibOption() const
{
    SPDLOG_INFO("{}", m_replace.description().toStdString());
    return m_parser.isSet(m_replace);
}

bool PostUpdateOptionManagerImpl::isSetUninstallAllGamesOption() const
{
    SPDLOG_INFO("{}", m_uninstallGames.description().toStdString());
    return m_parser.isSet(m_uninstallGames);
}

PostUpdateOptionManager::PostUpdateOptionManager()
    : m_impl(std::make_unique<PostUpdateOptionManagerImpl>())
{}

PostUpdateOptionManager::~PostUpdateOptionManager() = default;

} // namespace postupdate
