// GoogleTest printers for the Qt value types, so that failed expectations show the values.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <ostream>

void PrintTo(const QString &value, std::ostream *os);
void PrintTo(const QByteArray &value, std::ostream *os);
void PrintTo(const QStringList &value, std::ostream *os);
void PrintTo(const QUrl &value, std::ostream *os);
void PrintTo(const QVariant &value, std::ostream *os);
