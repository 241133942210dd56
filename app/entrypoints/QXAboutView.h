#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;

// The About window's content: the program's icon, name and version, and the maker's web site.
// One About window at a time: asking again brings the open one forward.
class QXAboutView : public QWidget {
    Q_OBJECT
public:
    explicit QXAboutView(QWidget* parent = nullptr);

    // "version <short version> (<build>)"; not localized.
    static QString qxDescription();
    // Shows the About window, made on first use and again after it was closed.
    static QXAboutView* showAbout();

    QLabel* labelVersion() const { return m_labelVersion; }

private:
    QLabel* m_labelVersion;
};
