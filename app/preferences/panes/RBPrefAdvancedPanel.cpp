#include "app/preferences/panes/RBPrefAdvancedPanel.h"

#include "app/interfacekit/fonts/QXDynamicWidgetFont.h"
#include "app/preferences/RBPrefLocalized.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

RBPrefAdvancedPanel::RBPrefAdvancedPanel(const QString& title, QWidget* pane)
    : QDialog(pane)
{
    setWindowTitle(title);
    setAccessibleName(title);
    // Window-modal: the main window and the other windows stay usable meanwhile.
    setWindowModality(Qt::WindowModal);
    // Its texts read in the settings window's own size, as the panes' texts do, at every text size.
    QXDynamicWidgetFont::follow(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSizeConstraint(QLayout::SetFixedSize);
    m_content = new QVBoxLayout;
    m_content->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_content);
    column->addSpacing(8);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close);
    QPushButton* close = buttons->button(QDialogButtonBox::Close);
    close->setText(prefLocalized("&Close"));
    close->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &RBPrefAdvancedPanel::endSheet);
    column->addWidget(buttons);
}

void RBPrefAdvancedPanel::beginSheet()
{
    open();
}

void RBPrefAdvancedPanel::endSheet()
{
    done(endedCode);
}
