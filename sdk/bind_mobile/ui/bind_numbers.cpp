#include "bind_numbers.h"

namespace BindNumbers {

QString DisplayForm(const std::string &wire)
{
    QString text = QString::fromStdString(wire);
    if (text.startsWith(QLatin1String("86-")))
        text.remove(0, 3);
    else
        text.prepend(QLatin1Char('+'));
    text.replace(QLatin1Char('-'), QLatin1Char(' '));
    return text;
}

QString CountryPart(const std::string &wire)
{
    const QString display = DisplayForm(wire);
    const int blank = display.indexOf(QLatin1Char(' '));
    return blank < 0 ? QString() : display.left(blank);
}

std::string WireNumber(const QString &countryCode, const QString &national)
{
    QString code = countryCode;
    if (code.startsWith(QLatin1Char('+')))
        code.remove(0, 1);
    return (code + QLatin1Char('-') + national).toStdString();
}

std::string NationalPart(const std::string &wire)
{
    const std::size_t dash = wire.find('-');
    return dash == std::string::npos ? wire : wire.substr(dash + 1);
}

} // namespace BindNumbers
