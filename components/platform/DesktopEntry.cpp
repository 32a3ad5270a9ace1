#include "DesktopEntry.h"

#include "AppIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {
namespace {

const QString kGroup = QStringLiteral("[Desktop Entry]");

// The escapes of the "string" value type, applied to every value written.
QString escapeValue(const QString &value)
{
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        switch (c.unicode()) {
        case '\\':
            escaped += QLatin1String("\\\\");
            break;
        case '\n':
            escaped += QLatin1String("\\n");
            break;
        case '\t':
            escaped += QLatin1String("\\t");
            break;
        case '\r':
            escaped += QLatin1String("\\r");
            break;
        default:
            escaped += c;
        }
    }
    if (escaped.startsWith(QLatin1Char(' ')))
        escaped.replace(0, 1, QStringLiteral("\\s"));
    return escaped;
}

// One Exec argument: in double quotes when asked or needed, with " ` $ \ escaped inside them;
// a literal % is always doubled.
QString execArgument(const QString &argument, bool quote)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    for (const QChar c : argument)
        quote = quote || reserved.contains(c);
    quote = quote || argument.isEmpty();
    QString text = quote ? QStringLiteral("\"") : QString();
    for (const QChar c : argument) {
        if (quote
            && (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
                || c == QLatin1Char('\\')))
            text += QLatin1Char('\\');
        else if (c == QLatin1Char('%'))
            text += QLatin1Char('%');
        text += c;
    }
    return quote ? text + QLatin1Char('"') : text;
}

QString execLine(const QStringList &command, const QString &fieldCode)
{
    QStringList exec;
    for (int i = 0; i < command.size(); ++i)
        exec << execArgument(command.at(i), i == 0);
    if (!fieldCode.isEmpty())
        exec << fieldCode;
    return escapeValue(exec.join(QLatin1Char(' ')));
}

// A list value: each item escaped, ";" inside an item escaped, each item ended by ";".
QString listValue(const QStringList &items)
{
    QString text;
    for (const QString &item : items)
        text += escapeValue(item).replace(QLatin1Char(';'), QLatin1String("\\;")) + QLatin1Char(';');
    return text;
}

} // namespace

QString withoutControlCharacters(QString text)
{
    static const QRegularExpression control(QStringLiteral("[\\x00-\\x1f\\x7f]"));
    return text.remove(control);
}

QByteArray desktopEntryText(const DesktopEntry &entry)
{
    QString text = kGroup + QLatin1Char('\n');
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=") + escapeValue(entry.name) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + execLine(entry.command, entry.fieldCode) + QLatin1Char('\n');
    if (!entry.icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeValue(entry.icon) + QLatin1Char('\n');
    if (!entry.workingDirectory.isEmpty())
        text += QStringLiteral("Path=") + escapeValue(entry.workingDirectory) + QLatin1Char('\n');
    if (entry.hidden)
        text += QStringLiteral("Hidden=true\n");
    if (!entry.mimeTypes.isEmpty())
        text += QStringLiteral("MimeType=") + listValue(entry.mimeTypes) + QLatin1Char('\n');
    QStringList actionIds;
    for (const DesktopAction &action : entry.actions)
        actionIds << action.id;
    if (!actionIds.isEmpty())
        text += QStringLiteral("Actions=") + listValue(actionIds) + QLatin1Char('\n');
    for (const auto &[key, value] : entry.extraKeys)
        text += key + QLatin1Char('=') + escapeValue(value) + QLatin1Char('\n');
    for (const DesktopAction &action : entry.actions) {
        text += QStringLiteral("\n[Desktop Action ") + action.id + QStringLiteral("]\n");
        text += QStringLiteral("Name=") + escapeValue(action.name) + QLatin1Char('\n');
        text += QStringLiteral("Exec=") + execLine(action.command, {}) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QFileDevice::FileError writeDesktopEntry(const QString &filePath, const DesktopEntry &entry)
{
    QSaveFile file(filePath);
    if (!file.open(QIODevice::WriteOnly))
        return file.error();
    file.write(desktopEntryText(entry));
    // Set on the temporary file, so the entry appears with its final mode.
    if (entry.executable
        && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                | QFileDevice::ExeOwner | QFileDevice::ReadGroup
                                | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                | QFileDevice::ExeOther)) {
        file.cancelWriting();
        return QFileDevice::PermissionsError;
    }
    if (!file.commit())
        return file.error() == QFileDevice::NoError ? QFileDevice::WriteError : file.error();
    return QFileDevice::NoError;
}

bool desktopEntryActive(const QString &filePath)
{
    QFile file(filePath);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    bool inGroup = false;
    bool seenGroup = false;
    bool hidden = false;
    for (const QByteArray &rawLine : file.readAll().split('\n')) {
        const QByteArray line = rawLine.trimmed();
        if (line.startsWith('[')) {
            inGroup = line == kGroup.toLatin1();
            seenGroup = seenGroup || inGroup;
        } else if (inGroup && line.startsWith("Hidden")) {
            const int equals = line.indexOf('=');
            if (equals > 0 && line.left(equals).trimmed() == "Hidden")
                hidden = line.mid(equals + 1).trimmed() == "true";
        }
    }
    return seenGroup && !hidden;
}

QString autostartFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/") + kApplicationName + QStringLiteral(".desktop");
}

QFileDevice::FileError writeAutostartEntry(const QString &program)
{
    DesktopEntry entry;
    entry.name = kApplicationName;
    entry.command = QStringList{QDir::toNativeSeparators(program), QStringLiteral("--auto")};
    const QString file = autostartFilePath();
    QDir().mkpath(QFileInfo(file).absolutePath());
    return writeDesktopEntry(file, entry);
}

QFileDevice::FileError setDefaultSchemeHandler(const QString &scheme, const QString &desktopFileName)
{
    const QString path = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                         + QStringLiteral("/mimeapps.list");
    QStringList lines;
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly | QIODevice::Text))
        lines = QString::fromUtf8(existing.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();

    const QString section = QStringLiteral("[Default Applications]");
    const QString key = QStringLiteral("x-scheme-handler/") + scheme;
    const QString line = key + QLatin1Char('=') + desktopFileName + QLatin1Char(';');
    int start = lines.indexOf(section);
    if (start < 0) {
        lines << section;
        start = lines.size() - 1;
    }
    int end = start + 1;
    while (end < lines.size() && !lines.at(end).startsWith(QLatin1Char('[')))
        ++end;
    int insertAt = end;
    for (int i = end - 1; i > start; --i) {
        if (lines.at(i).startsWith(key + QLatin1Char('='))) {
            lines.removeAt(i);
            insertAt = i;
        }
    }
    // Keys stay together: after the section's last key, before any blank lines that end it.
    if (insertAt == end) {
        while (insertAt - 1 > start && lines.at(insertAt - 1).trimmed().isEmpty())
            --insertAt;
    }
    lines.insert(insertAt, line);

    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.error();
    file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    return file.commit() ? QFileDevice::NoError : file.error();
}

} // namespace platform
