/*
 * Shows the user which folders calendars are read from, lets them add or remove some, and hands
 * back a yes or no with the resulting list. Calling ask fills the dialog from the stored source
 * paths and returns at once; the callback gets the answer later. The path list and the list widget
 * run in parallel, so row n of one must stand for entry n of the other. Nothing here saves the
 * answer.
 */
#include "app/calendar/QXCalendarConsentDialog.h"

#include "platform/events/CalendarStore.h"
#include "platform/events/CalendarStoreSettings.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QString shownPath(const QString& path)
{
    // The added slash keeps a sibling such as /home/ann2 from matching the home folder /home/ann,
    // while /home/ann/Cal becomes ~/Cal.
    const QString home = QDir::homePath();
    return path.startsWith(home + QLatin1Char('/')) ? QStringLiteral("~") + path.mid(home.size()) : path;
}

} // namespace

QXCalendarConsentDialog::QXCalendarConsentDialog(const QStringList& folders, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(tr("Calendar Access"));
    setObjectName(QStringLiteral("calendarConsent"));
    auto* layout = new QVBoxLayout(this);
    auto* message = new QLabel(tr("Zonavia would like to read your calendars to show your events. "
                                  "It reads the calendars in %1 and in the folders listed below, where they "
                                  "are; it never changes them.")
                                   .arg(shownPath(platform::CalendarStore::defaultFolder())),
        this);
    message->setWordWrap(true);
    layout->addWidget(message);

    m_list = new QListWidget(this);
    m_list->setAccessibleName(tr("Calendar folders"));
    layout->addWidget(m_list);
    auto* folderButtons = new QHBoxLayout;
    auto* add = new QPushButton(tr("Add Folder…"), this);
    auto* remove = new QPushButton(tr("Remove"), this);
    folderButtons->addWidget(add);
    folderButtons->addWidget(remove);
    folderButtons->addStretch();
    layout->addLayout(folderButtons);
    connect(add, &QPushButton::clicked, this, &QXCalendarConsentDialog::chooseFolder);
    connect(remove, &QPushButton::clicked, this, &QXCalendarConsentDialog::removeSelectedFolder);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(tr("Don’t Allow"), QDialogButtonBox::RejectRole);
    buttons->addButton(tr("Allow"), QDialogButtonBox::AcceptRole)->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    for (const QString& folder : folders)
        addFolder(folder);
}

void QXCalendarConsentDialog::addFolder(const QString& folder)
{
    // Resolving links and dots makes a folder reached by two routes count once. A path that does
    // not exist resolves to an empty string and is skipped, so a stored folder that is gone drops
    // out of the answer too.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty() || m_folders.contains(canonical))
        return;
    m_folders.append(canonical);
    m_list->addItem(shownPath(canonical));
}

void QXCalendarConsentDialog::chooseFolder()
{
    const QString folder
        = QFileDialog::getExistingDirectory(this, tr("Choose a Calendar Folder"), QDir::homePath());
    if (!folder.isEmpty())
        addFolder(folder);
}

void QXCalendarConsentDialog::removeSelectedFolder()
{
    const int row = m_list->currentRow();
    if (row < 0)
        return;
    // Both lists lose the same row to stay in step; takeItem gives up ownership, so the item is
    // deleted here.
    m_folders.removeAt(row);
    delete m_list->takeItem(row);
}

void QXCalendarConsentDialog::ask(std::function<void(bool granted, const QStringList& folders)> answer)
{
    auto* dialog = new QXCalendarConsentDialog(platform::CalendarStoreSettings::sourcePaths());
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Closing the window counts as a refusal, and the folder list is passed on in that case too.
    connect(dialog, &QDialog::finished, dialog, [dialog, answer](int result) {
        if (answer)
            answer(result == QDialog::Accepted, dialog->folders());
    });
    dialog->show();
}
