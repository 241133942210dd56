#pragma once

#include <QPointer>
#include <QWidget>

class QCheckBox;
class QLabel;
class QPushButton;
class QXAboutButton;
class YQSUpdateCheck;

// The About window's content: the program's icon, name and version, the maker's web site, and the
// update check (its automatic-check flag and a check made now). It stands on the window colour
// the user chose, as the program's own windows do, with every text readable on it.
// One About window at a time: asking again brings the open one forward.
class QXAboutView : public QWidget {
    Q_OBJECT
public:
    explicit QXAboutView(QWidget* parent = nullptr);

    // "version <short version> (<build>)"; not localized.
    static QString qxDescription();
    // Shows the About window, made on first use and again after it was closed.
    static QXAboutView* showAbout();
    // Tells the outcome of a check (see YQSUpdateCheck), here and to a screen reader; a check that
    // ran by itself tells here what it found.
    void showCheckOutcome(const QString& outcome);

    QLabel* labelVersion() const { return m_labelVersion; }
    QXAboutButton* webSiteButton() const { return m_webSite; }
    QCheckBox* automaticCheckBox() const { return m_automaticCheck; }
    QPushButton* checkForUpdatesButton() const { return m_checkNow; }
    QLabel* updateStatusLabel() const { return m_updateStatus; }
    YQSUpdateCheck* updateCheck() const { return m_updateCheck; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void applyWindowColor();
    QLabel* m_labelVersion;
    QXAboutButton* m_webSite = nullptr;
    QCheckBox* m_automaticCheck = nullptr;
    QPushButton* m_checkNow = nullptr;
    bool m_checking = false; // an update check runs
    QLabel* m_updateStatus = nullptr;
    YQSUpdateCheck* m_updateCheck = nullptr; // child
};
