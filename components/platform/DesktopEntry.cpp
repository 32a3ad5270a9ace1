#include "DesktopEntry.h"

#include <QFile>
#include <QSaveFile>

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

} // namespace

QByteArray desktopEntryText(const DesktopEntry &entry)
{
    QStringList exec;
    for (int i = 0; i < entry.command.size(); ++i)
        exec << execArgument(entry.command.at(i), i == 0);
    if (!entry.fieldCode.isEmpty())
        exec << entry.fieldCode;

    QString text = kGroup + QLatin1Char('\n');
    text += QStringLiteral("Type=Application\n");
    text += QStringLiteral("Name=") + escapeValue(entry.name) + QLatin1Char('\n');
    text += QStringLiteral("Exec=") + escapeValue(exec.join(QLatin1Char(' '))) + QLatin1Char('\n');
    if (!entry.icon.isEmpty())
        text += QStringLiteral("Icon=") + escapeValue(entry.icon) + QLatin1Char('\n');
    if (!entry.workingDirectory.isEmpty())
        text += QStringLiteral("Path=") + escapeValue(entry.workingDirectory) + QLatin1Char('\n');
    if (entry.hidden)
        text += QStringLiteral("Hidden=true\n");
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

} // namespace platform
