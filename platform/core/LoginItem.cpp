/*
 * Turns a login item on or off by creating or deleting one desktop entry file, and reads its state
 * back from that file, with nothing cached in between. Both paths start at entryPath, whose empty
 * result means a refused identifier and ends the call with false. Enabling builds the whole text
 * in memory, passing the name through one layer of escaping and the program path through three,
 * then replaces the file in one step.
 */
#include "platform/core/LoginItem.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace platform {

namespace {

bool isPlainFileName(const QString& identifier)
{
    // Refusing a leading dot also rules out "." and "..", and with separators refused below, the
    // identifier can't lead outside the autostart folder.
    if (identifier.isEmpty() || identifier.startsWith(QLatin1Char('.')) || identifier.size() > 200)
        return false;
    for (const QChar c : identifier) {
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.unicode() < 0x20 || c.unicode() == 0x7f)
            return false;
    }
    return true;
}

// Escapes of the "string" value type: backslash, newline, tab and carriage return.
QString escapeStringValue(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

QString LoginItem::autostartFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/autostart");
}

QString LoginItem::entryPath(const QString& identifier)
{
    if (!isPlainFileName(identifier))
        return {};
    return autostartFolder() + QLatin1Char('/') + identifier + QStringLiteral(".desktop");
}

QString LoginItem::execArgument(const QString& argument)
{
    // A literal percent sign would start a field code.
    QString text = argument;
    // This must come before the quoting and applies inside quotes too: "50%" becomes "50%%".
    text.replace(QLatin1Char('%'), QLatin1String("%%"));
    // Inside double quotes, the quote, backtick, dollar sign and backslash take a backslash.
    QString quoted = QStringLiteral("\"");
    // A path /a$b becomes "/a\$b" here, and the string escaping below doubles that backslash,
    // giving "/a\\$b". A backslash in the path itself ends up as four.
    for (const QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    // The value is a string first: its own escapes are undone before the quoting is.
    return escapeStringValue(quoted);
}

QString LoginItem::desktopEntry(const QString& programPath, const QString& name)
{
    // The two-argument arg fills both places in one pass, so a name containing "%2" stays as it
    // is; chained calls would put the program path into it.
    return QStringLiteral("[Desktop Entry]\n"
                          "Type=Application\n"
                          "Name=%1\n"
                          "Exec=%2\n"
                          "NoDisplay=true\n"
                          "Terminal=false\n"
                          "X-GNOME-Autostart-enabled=true\n")
        .arg(escapeStringValue(name), execArgument(programPath));
}

bool LoginItem::isEnabled(const QString& identifier)
{
    const QString path = entryPath(identifier);
    if (path.isEmpty())
        return false;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    // Keys count only under the main group header, so the same keys in another group, or before
    // any header, don't change the result.
    bool inMainGroup = false;
    // An entry with neither key counts as enabled; once either key switches it off, no later line
    // switches it back on.
    bool enabled = true;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (!inMainGroup)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
            enabled = false;
        if (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false"))
            enabled = false;
    }
    return enabled;
}

bool LoginItem::setEnabled(
    const QString& identifier, bool enabled, const QString& programPath, const QString& name)
{
    const QString path = entryPath(identifier);
    if (path.isEmpty())
        return false;
    if (!enabled) {
        // exists follows links and reports false for a dangling one, so the link test is needed
        // for such an entry to be removed. An entry already absent counts as success.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return true;
        return QFile::remove(path);
    }
    if (programPath.isEmpty() || !QDir().mkpath(autostartFolder()))
        return false;
    // Data goes to a temporary file until commit, so returning early on a failed write leaves an
    // earlier entry untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = desktopEntry(programPath, name).toUtf8();
    if (file.write(bytes) != bytes.size())
        return false;
    return file.commit();
}

} // namespace platform
