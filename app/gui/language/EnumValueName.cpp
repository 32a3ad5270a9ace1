#include "EnumValueName.h"

#include <QRegularExpression>

std::string enum_value_name_from_signature(const char *signature)
{
    // The value's text runs from "E V = " to the next ";" or "]". A declared value is written as
    // its (qualified) name; any other value as a cast such as "(ui::LangDesc)-14", which is no
    // name.
    static const QRegularExpression value(
        QStringLiteral("(?<=E V = )(?:[A-Za-z_]\\w*::)*([A-Za-z_]\\w*)(?=[;\\]])"));
    const QRegularExpressionMatch match = value.match(QLatin1String(signature));
    return match.hasMatch() ? match.captured(1).toStdString() : std::string();
}
