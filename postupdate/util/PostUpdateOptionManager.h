// The post-update program's two options, "replace" ("r") and "uninstallGame" ("u"), each after
// one or two dashes; the help option is recognised and selects nothing.
#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QObject>

#include <memory>

namespace postupdate {

class PostUpdateOptionManagerImpl
{
public:
    // Parses the application's arguments; a parse error is logged ("argument error …") and the
    // options it did recognise still count.
    PostUpdateOptionManagerImpl();

    // Each logs the option's description first.
    bool isSetReplaceQlibOption() const;
    bool isSetUninstallAllGamesOption() const;

private:
    QCommandLineOption m_replace;
    QCommandLineOption m_uninstallGames;
    QCommandLineParser m_parser;
};

class PostUpdateOptionManager : public QObject
{
    Q_OBJECT

public:
    PostUpdateOptionManager();
    ~PostUpdateOptionManager() override;

    bool isSetReplaceQlibOption() const { return m_impl->isSetReplaceQlibOption(); }
    bool isSetUninstallAllGamesOption() const { return m_impl->isSetUninstallAllGamesOption(); }

private:
    std::unique_ptr<PostUpdateOptionManagerImpl> m_impl;
};

} // namespace postupdate
