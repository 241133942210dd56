/*
 * Builds the options for the menu bar clock as a grid of captions and check boxes and binds them
 * to the settings model, which also decides which of them are enabled. Part of the check boxes
 * comes from a table of menu bar modules, so that group grows with the table. The kind of clock,
 * digital, analog or none, reaches the pane through three exclusive flags, whose setters switch
 * the custom format controls on or off. The custom format text is not in the binding table: it is
 * read once on attaching and stored as the user types. The copy formats live in a view of their
 * own inside an advanced panel, which receives the model from this pane.
 */
#include "app/preferences/panes/RBPrefTimeFormat.h"

#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/texts/QXMessagesObject.h"

#include "app/preferences/RBPrefLocalized.h"
#include "app/preferences/panes/RBPrefAdvancedPanel.h"
#include "app/preferences/panes/RBPrefExportFormat.h"
#include "app/statusitem/ZVMenubarManager.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

RBPrefTimeFormat::RBPrefTimeFormat(QWidget* parent)
    : RBPrefViewGeneric(parent)
{
    setObjectName(QStringLiteral("Time Format"));
    // Captions in the first column, the options in two columns of check boxes beside them, so that
    // the pane stays short enough for a small screen; every row keeps its natural height.
    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(18);
    grid->setVerticalSpacing(6);
    int row = 0;
    // Puts a caption into the first column of the current row. It does not advance the row, so the
    // controls added next land beside it, and it is they that must move the counter on. The
    // counter is captured by reference for that reason.
    auto caption = [grid, &row](const char* text, QWidget* buddy = nullptr) {
        auto* label = new QLabel(prefLocalized(text));
        label->setBuddy(buddy);
        grid->addWidget(label, row, 0, Qt::AlignRight | Qt::AlignVCenter);
        return label;
    };
    // Uses up an empty row with a minimum height of 6 pixels to set the groups apart.
    auto groupGap = [grid, &row] { grid->setRowMinimumHeight(row++, 6); };

    btnDigitalAnalogTimeSettingDigital = new RBPrefRadioButton(prefLocalized("&Digital"));
    btnDigitalAnalogTimeSettingAnalog = new RBPrefRadioButton(prefLocalized("&Analog"));
    btnDigitalAnalogTimeSettingNone = new RBPrefRadioButton(prefLocalized("&None"));
    auto* kinds = new QWidget;
    auto* kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    // The group makes the three buttons exclusive and is owned by the widget that holds them.
    auto* group = new QButtonGroup(kinds);
    for (QRadioButton* radio : { static_cast<QRadioButton*>(btnDigitalAnalogTimeSettingDigital),
             static_cast<QRadioButton*>(btnDigitalAnalogTimeSettingAnalog),
             static_cast<QRadioButton*>(btnDigitalAnalogTimeSettingNone) }) {
        group->addButton(radio);
        kindRow->addWidget(radio);
    }
    kindRow->addStretch(1);
    kinds->setAccessibleName(prefLocalized("Menu bar clock"));
    caption("Menu bar clock:");
    // Spans both option columns, so the width of the radio buttons does not stretch the first
    // column of check boxes.
    grid->addWidget(kinds, row++, 1, 1, 2);
    groupGap();

    // Check boxes fill a group column by column, which is also their keyboard order.
    auto checks = [grid, &row](const std::vector<std::pair<RBPrefCheckBox**, const char*>>& boxes) {
        // Each entry holds the address of a pointer and a title; the new check box is written
        // through that address, so the members are null until their group has been built.
        const int first = row;
        // Half the boxes, rounded up, go into the first column: 6 boxes give 3 and 3, while 5 give
        // (5 + 1) / 2 = 3 and 2.
        const int perColumn = int(boxes.size() + 1) / 2;
        int index = 0;
        for (const auto& [box, title] : boxes) {
            *box = new RBPrefCheckBox(prefLocalized(title));
            // With 3 to a column, index 4 lands in the group's second row (4 % 3 = 1) and the
            // second option column (1 + 4 / 3 = 2).
            grid->addWidget(*box, first + index % perColumn, 1 + index / perColumn);
            ++index;
        }
        // Moves on by the height of the longer column, so the next group starts below both.
        row = first + perColumn;
    };
    caption("Time:");
    checks({ { &btnDisplayTimeWithSeconds, "Show &seconds" },
        { &btnFlashTimeSeparators, "&Flash the time separators" },
        { &btnHideTimeSeparators, "&Hide the time separators" }, { &btnUse24h, "Use a &24-hour clock" },
        { &btnShowAMPM, "Show AM/&PM" }, { &btnShowMilitaryTimeZone, "Show the military &time zone" } });
    groupGap();

    caption("Date:");
    // The group's first row is remembered here because the next call moves the counter past it,
    // and the icon style is placed relative to it later.
    const int dateRow = row;
    checks({ { &btnShowDayOfTheWeek, "Show the day of the &week" }, { &btnShowWeek, "Show the week n&umber" },
        { &btnShowWeekAsIcon, "Show the week as an ic&on" }, { &btnShowDate, "Show the dat&e" },
        { &btnShowDateAsIcon, "Show the date as an &icon" } });
    // The icon's style sits under the option it belongs to.
    btnShowDateAsIconType = new RBPrefPopUp;
    btnShowDateAsIconType->addItems(
        { prefLocalized("Day"), prefLocalized("Day and month"), prefLocalized("Month and day") });
    auto* styleRow = new QWidget;
    auto* styleLayout = new QHBoxLayout(styleRow);
    styleLayout->setContentsMargins(0, 0, 0, 0);
    m_styleCaption = new QLabel(prefLocalized("Icon st&yle:"));
    m_styleCaption->setBuddy(btnShowDateAsIconType);
    // The caption greys out with the pop-up, which the model enables.
    btnShowDateAsIconType->installEventFilter(this);
    rbPrefNamePopUp(btnShowDateAsIconType, prefLocalized("Date icon style"));
    styleLayout->addWidget(m_styleCaption);
    styleLayout->addWidget(btnShowDateAsIconType);
    styleLayout->addStretch(1);
    // Five date options fill three rows on the left and two on the right, so the cell at row 2 of
    // the second option column is free, just below the icon option. A sixth check box in this
    // group would take that cell.
    grid->addWidget(styleRow, dateRow + 2, 2);
    groupGap();

    caption("Menu bar:");
    // The modules chosen by a check box of their own follow the city name, as the module table
    // lists them.
    for (const ZVMenubarManager::Module& module : ZVMenubarManager::modules())
        if (module.checkBoxTitle)
            m_moduleCheckBoxes.push_back({ &module, nullptr });
    // The module list is complete before the addresses of its box members are taken. Adding a
    // module after this point could move the entries and leave those addresses dangling when the
    // check boxes are created through them.
    std::vector<std::pair<RBPrefCheckBox**, const char*>> menuBar;
    menuBar.push_back({ &btnShowCityName, "Show the cit&y name" });
    for (ModuleCheckBox& check : m_moduleCheckBoxes)
        menuBar.push_back({ &check.box, check.module->checkBoxTitle });
    // Creates the city box and the module boxes together, and in doing so fills in the box
    // pointers that bindings and moduleCheckBox use.
    checks(menuBar);
    groupGap();

    caption("Custom:");
    btnCustomFormatDate = new RBPrefCheckBox(prefLocalized("Use a &custom date format"));
    grid->addWidget(btnCustomFormatDate, row++, 1, 1, 2);
    customFormatDateField = new QLineEdit;
    customFormatDateField->setObjectName(QStringLiteral("customFormatDateField"));
    customFormatDateField->setPlaceholderText(QStringLiteral("EEE d MMM HH:mm"));
    customFormatDateField->setMinimumWidth(220);
    customFormatDateField->setAccessibleName(prefLocalized("Custom date format"));
    customFormatDateHelpButton = new QToolButton;
    customFormatDateHelpButton->setText(QStringLiteral("?"));
    customFormatDateHelpButton->setAccessibleName(prefLocalized("Custom format help"));
    customFormatDateHelpButton->setFocusPolicy(Qt::StrongFocus);
    auto* customRow = new QWidget;
    auto* customLayout = new QHBoxLayout(customRow);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->addWidget(customFormatDateField);
    customLayout->addWidget(customFormatDateHelpButton);
    customLayout->addStretch(1);
    // This caption is kept because setCustomFormatDateFieldisHidden has to hide it separately: it
    // lies in the grid, outside the row widget that holds the field.
    m_customCaption = caption("Fo&rmat:", customFormatDateField);
    grid->addWidget(customRow, row++, 1, 1, 2);
    connect(
        customFormatDateHelpButton, &QToolButton::clicked, this, &RBPrefTimeFormat::togglePopOverCustomHelp);
    // Every keystroke is stored: the menu bar shows the format as it is typed.
    connect(customFormatDateField, &QLineEdit::textEdited, this, [this](const QString& text) {
        // The signal used here is sent for the user's edits only, so the text that
        // attachModelToView puts into the field is not written back. Without a model the keystroke
        // changes nothing but the field.
        if (auto* timeFormat = modelAs<RBPrefTimeFormatModel>())
            timeFormat->setCustomFormatDateString(text);
    });

    // The copy formats are set once and seldom again: they wait in the advanced panel.
    exportFormatView = new RBPrefExportFormat;
    advancedPanel = new RBPrefAdvancedPanel(prefLocalized("Advanced Time Format"), this);
    auto* exportBox = new QGroupBox(prefLocalized("Copy formats"));
    auto* exportLayout = new QVBoxLayout(exportBox);
    auto* explanation = new QLabel(
        prefLocalized("How the time stamp and the planned meeting time read when they are copied as text."));
    explanation->setWordWrap(true);
    exportLayout->addWidget(explanation);
    exportLayout->addWidget(exportFormatView);
    // From here the export view belongs to the group box and the box to the panel, so the pane
    // keeps a pointer to the view but does not delete it.
    advancedPanel->contentLayout()->addWidget(exportBox);
    btnAdvanced = new QPushButton(prefLocalized("Ad&vanced…"));

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 20, 24, 20);
    box->addLayout(grid);
    box->addSpacing(12);
    box->addWidget(btnAdvanced, 0, Qt::AlignRight);
    box->addStretch(1);
    connect(btnAdvanced, &QPushButton::clicked, this, &RBPrefTimeFormat::actionOpenDateTimeAdvanced);
}

RBPrefTimeFormat::~RBPrefTimeFormat()
{
    // The controls, the help label and the panel are children of the pane and still exist at this
    // point; they are deleted in the QWidget destructor.
    removeCustomControl();
}

// Most options have two entries, one for the value and one for whether the model allows the option
// at the moment. The three clock flags are listed for their radio buttons and again for the pane,
// whose setters act on the custom format controls. Property names are matched as strings, so their
// exact spelling counts, including the "isEnable" endings.
QList<RBPrefBinding> RBPrefTimeFormat::bindings() const
{
    auto* self = const_cast<RBPrefTimeFormat*>(this);
    QList<RBPrefBinding> list {
        { btnDigitalAnalogTimeSettingDigital, "value", "digitalAnalogTimeSettingDigital" },
        { btnDigitalAnalogTimeSettingAnalog, "value", "digitalAnalogTimeSettingAnalog" },
        { btnDigitalAnalogTimeSettingNone, "value", "digitalAnalogTimeSettingNone" },
        { btnDisplayTimeWithSeconds, "value", "displayTimeWithSeconds" },
        { btnDisplayTimeWithSeconds, "enabled", "displayTimeWithSecondsisEnable" },
        { btnFlashTimeSeparators, "value", "flashTimeSeparators" },
        { btnFlashTimeSeparators, "enabled", "flashTimeSeparatorsisEnable" },
        { btnUse24h, "value", "use24h" },
        { btnUse24h, "enabled", "use24hisEnable" },
        { btnShowAMPM, "value", "showAMPM" },
        { btnShowAMPM, "enabled", "showAMPMisEnable" },
        { btnHideTimeSeparators, "value", "hideTimeSeparators" },
        { btnHideTimeSeparators, "enabled", "hideTimeSeparatorsisEnable" },
        { btnShowMilitaryTimeZone, "value", "showMilitaryTimeZone" },
        { btnShowMilitaryTimeZone, "enabled", "showMilitaryTimeZoneisEnable" },
        { btnShowDayOfTheWeek, "value", "showDayOfTheWeek" },
        { btnShowDayOfTheWeek, "enabled", "showDayOfTheWeekisEnable" },
        { btnShowDate, "value", "showDate" },
        { btnShowDate, "enabled", "showDateisEnable" },
        { btnShowDateAsIcon, "value", "showDateAsIcon" },
        { btnShowDateAsIcon, "enabled", "showDateAsIconisEnable" },
        { btnShowWeek, "value", "showWeek" },
        { btnShowWeek, "enabled", "showWeekisEnable" },
        { btnShowWeekAsIcon, "value", "showWeekAsIcon" },
        { btnShowWeekAsIcon, "enabled", "showWeekAsIconisEnable" },
        { btnShowCityName, "value", "showCityName" },
        { btnShowCityName, "enabled", "showCityNameisEnable" },
        { btnShowDateAsIconType, "selectedTag", "showDateAsIconType" },
        { btnShowDateAsIconType, "enabled", "showDateAsIconTypeisEnable" },
        { btnCustomFormatDate, "value", "customFormatDate" },
        { self, "customFormatDateFieldisHidden", "customFormatDateFieldisHidden" },
        { self, "digitalAnalogTimeSettingDigital", "digitalAnalogTimeSettingDigital" },
        { self, "digitalAnalogTimeSettingAnalog", "digitalAnalogTimeSettingAnalog" },
        { self, "digitalAnalogTimeSettingNone", "digitalAnalogTimeSettingNone" },
    };
    // Module boxes bind their value under the property name from the module table and have no
    // enabled entry. The constructor must have created the boxes before this list is built.
    for (const ModuleCheckBox& check : m_moduleCheckBoxes)
        list.append({ check.box, "value", check.module->timeFormatProperty });
    return list;
}

// Finds a check box by its module's identifier. The result is null for an identifier without a
// check box, such as that of a module with no title for one, so callers have to test it.
RBPrefCheckBox* RBPrefTimeFormat::moduleCheckBox(const QString& identifier) const
{
    for (const ModuleCheckBox& check : m_moduleCheckBoxes)
        if (identifier == QLatin1String(check.module->identifier))
            return check.box;
    return nullptr;
}

void RBPrefTimeFormat::attachModelToView()
{
    rbPrefBindAll(bindings(), model());
    // The format text is fetched by hand because it has no binding. A null string, meaning nothing
    // is stored, leaves the field alone, whereas a stored empty string clears it.
    if (auto* timeFormat = modelAs<RBPrefTimeFormatModel>())
        if (!timeFormat->customFormatDateString().isNull())
            customFormatDateField->setText(timeFormat->customFormatDateString());
    // The export view is not in the binding table and makes its own connections, so it needs the
    // model handed on.
    exportFormatView->setModel(model());
}

void RBPrefTimeFormat::removeCustomControl()
{
    rbPrefUnbindAll(bindings());
    // The help label is created on first use, so it may not exist yet. It is a window of its own
    // and is hidden explicitly here.
    if (m_help)
        m_help->hide();
    if (advancedPanel->isVisible())
        acionCloseDateTimeAdvanced();
}

// Covers the check box, the text field and the help button. This is independent of
// setCustomFormatDateFieldisHidden, which decides whether the row is visible at all.
void RBPrefTimeFormat::setCustomControlsEnabled(bool enabled)
{
    customFormatDateField->setEnabled(enabled);
    customFormatDateHelpButton->setEnabled(enabled);
    btnCustomFormatDate->setEnabled(enabled);
}

// The digital flag alone can switch the custom controls on, and it also switches them off when it
// becomes 0.
void RBPrefTimeFormat::setDigitalAnalogTimeSettingDigital(qint64 value)
{
    m_digital = value;
    setCustomControlsEnabled(value != 0);
}

void RBPrefTimeFormat::setDigitalAnalogTimeSettingAnalog(qint64 value)
{
    m_analog = value;
    // Reacts to 1 but ignores 0. When the user goes from analog to digital, the digital flag
    // enables the controls and the analog flag's 0 leaves them so, in whichever order the two
    // arrive.
    if (value == 1)
        setCustomControlsEnabled(false);
}

void RBPrefTimeFormat::setDigitalAnalogTimeSettingNone(qint64 value)
{
    m_none = value;
    // As with the analog flag, a 0 says nothing about which kind was chosen instead, so it must
    // not touch the controls.
    if (value == 1)
        setCustomControlsEnabled(false);
}

void RBPrefTimeFormat::setCustomFormatDateFieldisHidden(bool hidden)
{
    m_customHidden = hidden;
    // The row's caption goes with it.
    customFormatDateField->parentWidget()->setVisible(!hidden);
    // The field's parent is the row widget, so hiding that takes the help button along; the
    // caption follows here. Placing the field in another container would change what gets hidden.
    m_customCaption->setVisible(!hidden);
}

void RBPrefTimeFormat::actionOpenDateTimeAdvanced()
{
    advancedPanel->beginSheet();
}

void RBPrefTimeFormat::acionCloseDateTimeAdvanced()
{
    advancedPanel->endSheet();
}

// Passes a change of the date icon pop-up's enabled state on to its caption, since the binding
// reaches the pop-up alone. The filter watches without consuming: the event goes on to the base
// class. The caption has to exist before the filter is installed, which the order in the
// constructor ensures.
bool RBPrefTimeFormat::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == btnShowDateAsIconType && event->type() == QEvent::EnabledChange)
        m_styleCaption->setEnabled(btnShowDateAsIconType->isEnabled());
    return RBPrefViewGeneric::eventFilter(watched, event);
}

bool RBPrefTimeFormat::isHelpShown() const
{
    // The label stays null until the help is first opened, hence the check before asking whether
    // it is visible.
    return m_help && m_help->isVisible();
}

void RBPrefTimeFormat::togglePopOverCustomHelp()
{
    // A visible help is closed and nothing more; the rest of the method runs when it is about to
    // be shown.
    if (isHelpShown()) {
        m_help->hide();
        return;
    }
    // Built once and reused afterwards. The pane is its parent and deletes it, while the popup
    // flag makes it a separate window, positioned in screen coordinates.
    if (!m_help) {
        auto* help = new QLabel(prefLocalized("Letters stand for parts of the date:\n"
                                              "EEE weekday, EEEE full weekday\n"
                                              "d day, MMM month, MMMM full month, y year\n"
                                              "HH hour (24), h hour (12), mm minute, a AM/PM\n"
                                              "Text in 'single quotes' is shown as typed."),
            this, Qt::Popup);
        help->setMargin(10);
        help->setFrameShape(QFrame::StyledPanel);
        help->setAccessibleName(prefLocalized("Custom format help"));
        m_help = help;
    }
    // The size must be settled before the position, because the label's width and height enter the
    // calculation below.
    m_help->adjustSize();
    // The trailing side of the button: right, or left in a right-to-left interface.
    const QRect anchor(
        customFormatDateHelpButton->mapToGlobal(QPoint(0, 0)), customFormatDateHelpButton->size());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    // For a button from x = 200 to 223 and a help 150 wide, the help starts at 223 + 4 = 227, or
    // in a right-to-left layout at 200 - 150 - 4 = 46.
    const int x = rightToLeft ? anchor.left() - m_help->width() - 4 : anchor.right() + 4;
    // Centres the help on the button: with the button's middle at y = 300 and a height of 80, the
    // top is at 260. Moving comes before showing, so it does not appear elsewhere first.
    m_help->move(x, anchor.center().y() - m_help->height() / 2);
    m_help->show();
}
