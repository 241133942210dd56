#pragma once

#include <QDialog>

class QVBoxLayout;

// A pane's less-used options, shown as a sheet: a dialog that blocks only the settings window.
// The options are stored as they change, so Close, Escape and the title bar's close button all
// end the sheet the same way, with `endedCode`.
class RBPrefAdvancedPanel : public QDialog {
    Q_OBJECT
public:
    static constexpr int endedCode = 1;

    // The pane owns the panel; the sheet goes on the pane's window.
    RBPrefAdvancedPanel(const QString& title, QWidget* pane);
    // Where the pane puts the panel's options, above the Close button.
    QVBoxLayout* contentLayout() const { return m_content; }

    void beginSheet();
    void endSheet();
    void reject() override { endSheet(); }

private:
    QVBoxLayout* m_content;
};
