/*
 * Turns a Qt file failure into a Polish reason for the user. reason() first looks in Qt's error
 * string for a known text: the system text for each listed errno, plus a few of Qt's own texts in
 * English and as translated. It returns the Polish reason of the first one found. Failing that, it
 * gives a Polish text for the error category, followed by Qt's text in parentheses unless that
 * text adds nothing. The table is built once, at the first call, so translations installed after
 * that are not matched.
 */
#include "platform/text/FileErrors.h"

#include <QCoreApplication>
#include <QList>
#include <QPair>

#include <cerrno>

namespace FileErrors {

namespace {

using Known = QList<QPair<QString, QString>>; // system text, Polish reason

// Qt words its file failures with the system's text for errno, or with a few
// texts of its own; both are matched as Qt writes them on this machine. Built
// at the first failure, after the program has installed its translations.
const Known &known()
{
    // A function-local static is initialised once, on first use, and the language makes that
    // initialisation thread-safe.
    static const Known table = [] {
        const QPair<int, const char16_t *> codes[] = {
            {ENOENT, u"Plik lub folder nie istnieje"},
            {EACCES, u"Brak uprawnień do pliku lub folderu"},
            {EPERM, u"Brak uprawnień do pliku lub folderu"},
            {EROFS, u"Dysk jest tylko do odczytu"},
            {ENOSPC, u"Brak miejsca na dysku"},
            {EDQUOT, u"Przekroczono przydział miejsca na dysku"},
            {EFBIG, u"Plik jest za duży"},
            {EISDIR, u"Podana ścieżka wskazuje folder, nie plik"},
            {ENOTDIR, u"Część ścieżki nie jest folderem"},
            {ENAMETOOLONG, u"Nazwa pliku jest za długa"},
            {EEXIST, u"Plik już istnieje"},
            {EBUSY, u"Plik jest używany przez inny program"},
            {ETXTBSY, u"Plik jest używany przez inny program"},
            {EMFILE, u"Otwarto zbyt wiele plików"},
            {ENFILE, u"Otwarto zbyt wiele plików"},
            {EIO, u"Błąd odczytu lub zapisu na dysku"},
            {EINVAL, u"Nieprawidłowa nazwa pliku"},
            {ELOOP, u"Ścieżka zawiera zbyt wiele dowiązań symbolicznych"},
            {EXDEV, u"Nie można przenieść pliku na inny dysk"},
            {ENOTEMPTY, u"Folder nie jest pusty"},
            {ENOMEM, u"Brak pamięci"},
            {EAGAIN, u"Plik jest chwilowo niedostępny"},
            {ENXIO, u"Urządzenie jest niedostępne"},
            {ENODEV, u"Urządzenie jest niedostępne"},
            {ESTALE, u"Plik na dysku sieciowym jest już niedostępny"},
            {EOVERFLOW, u"Plik jest za duży"},
        };
        Known list;
        for (const auto &[code, polish] : codes)
            list.append({qt_error_string(code), QString::fromUtf16(polish)});
        const QString folder = QStringLiteral("Podana ścieżka wskazuje folder, nie plik");
        list.append({QStringLiteral("file to open is a directory"), folder});
        // Qt's own texts, in English and as its translation gives them.
        const struct
        {
            const char *context;
            const char *text;
            QString polish;
        } own[] = {
            {"QSaveFile", "Filename refers to a directory", folder},
            {"QSaveFile", "Existing file %1 is not writable",
             QStringLiteral("Plik jest tylko do odczytu")},
            {"QFile", "Destination file exists", QStringLiteral("Plik już istnieje")},
        };
        // Each text is added twice, as its English source and as the installed translation. With
        // no translation installed the two are equal, and the duplicate entry maps to the same
        // reason.
        for (const auto &entry : own) {
            list.append({QString::fromLatin1(entry.text), entry.polish});
            list.append({QCoreApplication::translate(entry.context, entry.text), entry.polish});
        }
        return list;
    }();
    return table;
}

// Whether the system's text holds a known one, where "%1" (the file's name
// in Qt's own texts) stands for any text.
bool holds(const QString &systemText, QStringView known)
{
    // Example: the known text "Existing file %1 is not writable" matches "Existing file /tmp/a is
    // not writable". The prefix "Existing file " is found at 0, and " is not writable" is then
    // found after it. Only the first "%1" is treated as a placeholder.
    const qsizetype name = known.indexOf(u"%1");
    if (name < 0)
        return systemText.contains(known, Qt::CaseInsensitive);
    const QStringView before = known.left(name);
    const qsizetype at = systemText.indexOf(before, 0, Qt::CaseInsensitive);
    // The rest is searched only after the prefix, so text that appears before the prefix does not
    // count as a match.
    return at >= 0 &&
           systemText.indexOf(known.mid(name + 2), at + before.size(), Qt::CaseInsensitive) >= 0;
}

QString categoryReason(QFileDevice::FileError error)
{
    // NoError, FatalError and UnspecifiedError fall through to the generic unknown-error text.
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("Błąd odczytu pliku");
    case QFileDevice::WriteError:
        return QStringLiteral("Błąd zapisu pliku");
    case QFileDevice::ResourceError:
        return QStringLiteral("Brak miejsca na dysku lub innych zasobów systemu");
    case QFileDevice::OpenError:
        return QStringLiteral("Nie można otworzyć pliku");
    case QFileDevice::AbortError:
        return QStringLiteral("Zapis pliku został przerwany");
    case QFileDevice::TimeOutError:
        return QStringLiteral("Przekroczono czas operacji na pliku");
    case QFileDevice::RemoveError:
        return QStringLiteral("Nie można usunąć pliku");
    case QFileDevice::RenameError:
        return QStringLiteral("Nie można zmienić nazwy pliku");
    case QFileDevice::PositionError:
        return QStringLiteral("Błąd położenia w pliku");
    case QFileDevice::ResizeError:
        return QStringLiteral("Nie można zmienić rozmiaru pliku");
    case QFileDevice::PermissionsError:
        return QStringLiteral("Nie można zmienić uprawnień pliku");
    case QFileDevice::CopyError:
        return QStringLiteral("Nie można skopiować pliku");
    case QFileDevice::NoError:
    case QFileDevice::FatalError:
    case QFileDevice::UnspecifiedError:
        break;
    }
    return QStringLiteral("Nieznany błąd pliku");
}

} // namespace

QString reason(QFileDevice::FileError error, const QString &systemText)
{
    // Entries are tried in table order, so errno texts win over Qt's own texts. An empty text
    // would be contained in every system text, so empty texts are skipped.
    for (const auto &[text, translated] : known()) {
        if (!text.isEmpty() && holds(systemText, text))
            return translated;
    }
    const QString polish = categoryReason(error);
    // "Unknown error" tells the reader nothing the Polish text does not.
    if (systemText.isEmpty() || systemText == QLatin1String("Unknown error") ||
        systemText == polish)
        return polish;
    // The system text is kept in parentheses after the category reason, so a failure not in the
    // table still shows what the system reported.
    return polish + QStringLiteral(" (") + systemText + QLatin1Char(')');
}

QString reason(const QFileDevice &file)
{
    return reason(file.error(), file.errorString());
}

} // namespace FileErrors
