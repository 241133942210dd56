#pragma once

#include <QDialog>
#include <QStringList>
#include <functional>

class QListWidget;

// Asks once whether the program may read the user's calendars, and says which folders it reads:
// its own calendar folder and any calendar folders (vdir collections, as sync tools keep them, or
// .ics files) the user points to. Those are read where they are, never copied or written.
class QXCalendarConsentDialog : public QDialog {
    Q_OBJECT

public:
    explicit QXCalendarConsentDialog(const QStringList& folders, QWidget* parent = nullptr);

    QStringList folders() const { return m_folders; }
    void addFolder(const QString& folder);

    // Shows the dialog without blocking; the answer comes back when the user closes it.
    static void ask(std::function<void(bool granted, const QStringList& folders)> answer);

private:
    void chooseFolder();
    void removeSelectedFolder();

    QStringList m_folders;
    QListWidget* m_list = nullptr;
};
