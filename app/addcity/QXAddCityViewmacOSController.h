#pragma once

#include "app/addcity/ZVAddButtonCell.h"
#include "app/addcity/ZVAddCityTableView.h"
#include "app/addcity/ZVClockTableViewSource.h"
#include "app/interfacekit/buttons/QXButtonMembers.h"
#include "app/interfacekit/text/QXLabel.h"
#include "app/interfacekit/text/ZVSearchField.h"
#include "app/interfacekit/views/QXView.h"

#include <QPointer>
#include <memory>

// The add-city panel: a header with its title, a search field and the add button (and, in the
// large layout, a Cancel button), over the list of matching cities. Typing filters, the first
// match is selected at once, Return adds it; the arrows move the selection, Tab goes to the list,
// Escape clears the text, then moves to the list, then closes the panel.
class QXAddCityViewmacOSController : public QXView, public ZVClockTableViewSourceDelegate {
    Q_OBJECT
public:
    static constexpr double kHeaderHeight = 56;

    explicit QXAddCityViewmacOSController(QWidget* parent = nullptr);
    ~QXAddCityViewmacOSController() override;

    // Builds the panel (with the Cancel button when horizontal) and starts loading the rows. A
    // loader given here replaces the background load of the city database (tests).
    void initCustomControl(bool isHorizontal, ZVClockTableViewSource::Loader loader = {});
    void removeCustomControl();
    bool isHorizontal() const { return m_isHorizontal; }

    ZVClockTableViewSource* clockTableViewSource() const { return m_source.get(); }
    ZVSearchField* searchField() const { return m_searchField; }
    ZVAddCityTableView* tableview() const { return m_table; }
    QXButton* addButton() const;
    QXCancelButton* cancelButton() const { return m_cancelButton; }
    QXLabel* titleLabel() const { return m_titleLabel; }

    // Actions.
    void addNewCity();
    void closeCancelPancel();
    void clearSearchField();
    void escKey();
    qsizetype tableViewSelectedRow() const;
    // Row height: measured for the text size, else by the system generation (20 or 24).
    double tableViewHeightOfRow();

    // ZVClockTableViewSourceDelegate
    void reloadData() override;
    void moveSelectionToIndex(qsizetype index) override;
    void moveTableViewSlectionDown(bool down) override;

    void qxUINeedRefresh() override;
    void qxUINeedRefreshDueToDynamicFont() override;
    void qxViewDidMoveToWindow() override;

protected:
    void layout() override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void builAddCitydUI();
    void loadViewSource(ZVClockTableViewSource::Loader loader);
    void cleanUIBeforeDealloc();
    // Handles a key typed in the search field; false lets the field edit as usual.
    bool handleSearchFieldKey(int key, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<ZVClockTableViewSource> m_source;
    QPointer<ZVSearchField> m_searchField;
    QPointer<QXLabel> m_titleLabel;
    QPointer<QXCancelButton> m_cancelButton;
    QPointer<ZVAddButtonCell> m_addButton;
    QPointer<ZVAddCityTableView> m_table;
    QPointer<QWidget> m_observedWindow;
    float m_cellHeightForDynamic = 0;
    bool m_isHorizontal = false;
    bool m_isBuilt = false;
};
