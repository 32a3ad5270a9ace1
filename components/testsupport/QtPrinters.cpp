/*
 * Writes Qt values as UTF-8 text for failure messages. The overloads sit in the global namespace
 * beside the Qt types, where GoogleTest finds them by argument-dependent lookup.
 */
#include "QtPrinters.h"

#include <QDebug>

void PrintTo(const QString &value, std::ostream *os)
{
    *os << '"' << value.toStdString() << '"';
}

void PrintTo(const QByteArray &value, std::ostream *os)
{
    *os << "QByteArray(\"" << value.toStdString() << "\")";
}

void PrintTo(const QStringList &value, std::ostream *os)
{
    *os << '[' << value.join(QStringLiteral(", ")).toStdString() << ']';
}

void PrintTo(const QUrl &value, std::ostream *os)
{
    *os << "QUrl(" << value.toString().toStdString() << ')';
}

void PrintTo(const QVariant &value, std::ostream *os)
{
    QString text;
    // The temporary QDebug is destroyed with this statement, so the text is complete before it is
    // written out.
    QDebug(&text) << value;
    *os << text.toStdString();
}
