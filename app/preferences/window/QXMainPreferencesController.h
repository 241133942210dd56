#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QXPreferencesWindowController;

// Owns the settings window: opens it (one window however often it is asked), and lets it go when
// it closes, so the next opening starts afresh at the first pane.
class QXMainPreferencesController : public QObject {
    Q_OBJECT
public:
    explicit QXMainPreferencesController(QObject* parent = nullptr);
    ~QXMainPreferencesController() override;

    void showPreferences();
    void windowDidClose();
    QXPreferencesWindowController* preferencesWindowController() const { return m_windowController.get(); }
    QObject* delegate() const { return m_delegate; }
    void setDelegate(QObject* delegate) { m_delegate = delegate; }

private:
    std::unique_ptr<QXPreferencesWindowController> m_windowController;
    QPointer<QObject> m_delegate;
};
