/*
 * The constructor registers the options and parses the argument list once; the accessors then only
 * query the stored parser result, so later changes to the arguments are not seen. The option
 * objects live beside the parser because they serve both to register and to look up.
 */
#include "OptionManager.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>

struct OptionManager::Private
{
    // The third argument names the value, and its presence is what makes the option expect one;
    // showLogin has none and is therefore a plain flag.
    QCommandLineOption gameId{{QStringLiteral("jf_game_id"), QStringLiteral("g")},
                              QStringLiteral("ji fei game identify"),
                              QStringLiteral("jf_game_id")};
    QCommandLineOption autoStart{{QStringLiteral("auto"), QStringLiteral("a")},
                                 QStringLiteral("start at pc boot"),
                                 QStringLiteral("auto")};
    QCommandLineOption webCmd{{QStringLiteral("webcmd"), QStringLiteral("w")},
                              QStringLiteral("web command line"),
                              QStringLiteral("webcmd")};
    QCommandLineOption showLogin{{QStringLiteral("show_login"), QStringLiteral("l")}};
    QCommandLineParser parser;
};

OptionManager::OptionManager()
    : OptionManager(QCoreApplication::arguments())
{}

OptionManager::OptionManager(const QStringList &arguments)
    : d(std::make_unique<Private>())
{
    // Must precede parse(). In Qt's default mode "-auto" would be split into letters and read as
    // "-a" with the value "uto".
    d->parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    d->parser.addOption(d->gameId);
    d->parser.addOption(d->autoStart);
    d->parser.addOption(d->webCmd);
    d->parser.addOption(d->showLogin);
    d->parser.addHelpOption();
    d->parser.addPositionalArgument(QString(), QStringLiteral("game path"));
    d->parser.parse(arguments); // a failed parse keeps what was recognised
}

OptionManager::~OptionManager() = default;

bool OptionManager::isSetGameIdOption() const
{
    return d->parser.isSet(d->gameId)
           && d->parser.value(d->gameId) != QLatin1String("ZorvaGamesLauncher");
}

// Returns the value even when isSetGameIdOption() is false because of the excluded name; empty
// when the option is absent.
QString OptionManager::gameIdOptionValue() const
{
    return d->parser.value(d->gameId);
}

bool OptionManager::isSetWebCmdOption() const
{
    return d->parser.isSet(d->webCmd);
}

QString OptionManager::webCmdOptionValue() const
{
    return d->parser.value(d->webCmd);
}

bool OptionManager::isSetShowLoginOption() const
{
    return d->parser.isSet(d->showLogin);
}

// True even when "--auto" comes last and lacks its value, since the parser records the name before
// it looks for the value.
bool OptionManager::isSetAutoOption() const
{
    return d->parser.isSet(d->autoStart);
}
