// The client's own command-line options: "jf_game_id"/"g", "auto"/"a" and "webcmd"/"w" with a
// value, the flag "show_login"/"l", the help option and one positional argument. Single-dash
// words are long options ("-auto" is "auto"). A failed parse (an unknown argument such as the
// restart hand-over's, a missing value) is ignored: the options that were recognised count.
// Nothing is printed and the process never exits here.
#pragma once

#include <QObject>
#include <QStringList>

#include <memory>

class OptionManager : public QObject
{
public:
    // Parses the application's arguments (the program path first).
    OptionManager();
    // Parses `arguments` (the program path first).
    explicit OptionManager(const QStringList &arguments);
    ~OptionManager() override;

    // The game id option is present and its value is not "ZorvaGamesLauncher".
    bool isSetGameIdOption() const;
    QString gameIdOptionValue() const;
    bool isSetWebCmdOption() const;
    QString webCmdOptionValue() const;
    bool isSetShowLoginOption() const;
    bool isSetAutoOption() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
