#include "app/preferences/panes/RBPrefTimeFormat.h"

#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/texts/QXMessagesObject.h"

#include "app/preferences/RBPrefLocalized.h"
#include "platform/core/QXBinding.h"

#include <QButtonGroup>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

RBPrefExportFormat::RBPrefExportFormat(QWidget* parent)
    : RBPrefViewGeneric(parent)
{
    auto makeField = [](const char* identifier) {
        auto* field = new QXTokenTextField;
        field->setViewIdentifier(QString::fromLatin1(identifier));
        field->setMinimumSize(320, 26);
        field->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        field->setFocusPolicy(Qt::StrongFocus);
        return field;
    };
    tokenTextFieldTimeStamp = makeField(timestampIdentifier);
    tokenTextFieldMeetingPlanner = makeField(meetingPlannerIdentifier);
    auto* form = rbPrefMakeForm();
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    rbPrefAddRow(form, prefLocalized("Copied time &stamp:"), tokenTextFieldTimeStamp);
    rbPrefAddRow(form, prefLocalized("Copied &meeting time:"), tokenTextFieldMeetingPlanner);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(form);
    tokenTextFieldTimeStamp->awakeFromNib();
    tokenTextFieldMeetingPlanner->awakeFromNib();
}

RBPrefExportFormat::~RBPrefExportFormat()
{
    removeCustomControl();
}

void RBPrefExportFormat::attachModelToView()
{
    tokenTextFieldTimeStamp->setSavingDelegate(this);
    tokenTextFieldMeetingPlanner->setSavingDelegate(this);
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("tokenArraysTimestamp"), model(), QStringLiteral("tokenArraysTimestamp"));
    qxbindToObjectWithKeyPath(this, QStringLiteral("tokenArraysMeetingPlanner"), model(),
        QStringLiteral("tokenArraysMeetingPlanner"));
}

void RBPrefExportFormat::removeCustomControl()
{
    tokenTextFieldTimeStamp->setSavingDelegate(nullptr);
    tokenTextFieldMeetingPlanner->setSavingDelegate(nullptr);
    qxunbindToObjectWithKeyPath(this, QStringLiteral("tokenArraysTimestamp"));
    qxunbindToObjectWithKeyPath(this, QStringLiteral("tokenArraysMeetingPlanner"));
}

void RBPrefExportFormat::setTokenArraysTimestamp(const QVariantList& value)
{
    m_timestamp = value;
    tokenTextFieldTimeStamp->setTokens(value.isEmpty() ? QVariantList() : value.first().toList());
}

void RBPrefExportFormat::setTokenArraysMeetingPlanner(const QVariantList& value)
{
    m_meetingPlanner = value;
    tokenTextFieldMeetingPlanner->setTokens(value.isEmpty() ? QVariantList() : value.first().toList());
}

void RBPrefExportFormat::saveChangesFor(QXTokenTextField* field)
{
    auto* timeFormat = modelAs<RBPrefTimeFormatModel>();
    if (!timeFormat || !field)
        return;
    const QVariantList stored { QVariant(field->tokenstosave()) };
    if (field->viewIdentifier() == QLatin1String(timestampIdentifier))
        timeFormat->setTokenArraysTimestamp(stored);
    else if (field->viewIdentifier() == QLatin1String(meetingPlannerIdentifier))
        timeFormat->setTokenArraysMeetingPlanner(stored);
}

RBPrefTimeFormat::RBPrefTimeFormat(QWidget* parent)
    : RBPrefViewGeneric(parent)
{
    setObjectName(QStringLiteral("Time Format"));
    auto* form = rbPrefMakeForm();

    btnDigitalAnalogTimeSettingDigital = new RBPrefRadioButton(prefLocalized("&Digital"));
    btnDigitalAnalogTimeSettingAnalog = new RBPrefRadioButton(prefLocalized("&Analog"));
    btnDigitalAnalogTimeSettingNone = new RBPrefRadioButton(prefLocalized("&None"));
    auto* kinds = new QWidget;
    auto* kindRow = new QHBoxLayout(kinds);
    kindRow->setContentsMargins(0, 0, 0, 0);
    auto* group = new QButtonGroup(kinds);
    for (QRadioButton* radio : { static_cast<QRadioButton*>(btnDigitalAnalogTimeSettingDigital),
             static_cast<QRadioButton*>(btnDigitalAnalogTimeSettingAnalog),
             static_cast<QRadioButton*>(btnDigitalAnalogTimeSettingNone) }) {
        group->addButton(radio);
        kindRow->addWidget(radio);
    }
    kindRow->addStretch(1);
    kinds->setAccessibleName(prefLocalized("Menu bar clock"));
    form->addRow(prefLocalized("Menu bar clock:"), kinds);

    auto check = [form](RBPrefCheckBox*& box, const char* title, const char* caption = nullptr) {
        box = new RBPrefCheckBox(prefLocalized(title));
        form->addRow(caption ? prefLocalized(caption) : QString(), box);
    };
    check(btnDisplayTimeWithSeconds, "Show &seconds", "Time:");
    check(btnFlashTimeSeparators, "&Flash the time separators");
    check(btnHideTimeSeparators, "&Hide the time separators");
    check(btnUse24h, "Use a &24-hour clock");
    check(btnShowAMPM, "Show AM/&PM");
    check(btnShowMilitaryTimeZone, "Show the military &time zone");
    check(btnShowDayOfTheWeek, "Show the day of the &week", "Date:");
    check(btnShowDate, "Show the dat&e");
    check(btnShowDateAsIcon, "Show the date as an &icon");
    btnShowDateAsIconType = new RBPrefPopUp;
    btnShowDateAsIconType->addItems(
        { prefLocalized("Day"), prefLocalized("Day and month"), prefLocalized("Month and day") });
    rbPrefAddRow(form, prefLocalized("Date &icon:"), btnShowDateAsIconType);
    check(btnShowWeek, "Show the week n&umber");
    check(btnShowWeekAsIcon, "Show the week as an ic&on");
    check(btnShowCityName, "Show the &city name", "Menu bar:");
    check(btnShowMoonPhase, "Show the &moon phase");
    check(btnCustomFormatDate, "Use a custom date &format", "Custom:");

    customFormatDateField = new QLineEdit;
    customFormatDateField->setObjectName(QStringLiteral("customFormatDateField"));
    customFormatDateField->setPlaceholderText(QStringLiteral("EEE d MMM HH:mm"));
    customFormatDateField->setMinimumWidth(220);
    customFormatDateHelpButton = new QToolButton;
    customFormatDateHelpButton->setText(QStringLiteral("?"));
    customFormatDateHelpButton->setAccessibleName(prefLocalized("Custom format help"));
    customFormatDateHelpButton->setFocusPolicy(Qt::StrongFocus);
    auto* customRow = new QWidget;
    auto* customLayout = new QHBoxLayout(customRow);
    customLayout->setContentsMargins(0, 0, 0, 0);
    customLayout->addWidget(customFormatDateField);
    customLayout->addWidget(customFormatDateHelpButton);
    rbPrefAddRow(form, prefLocalized("F&ormat:"), customRow);
    customFormatDateField->setAccessibleName(prefLocalized("Custom date format"));
    connect(
        customFormatDateHelpButton, &QToolButton::clicked, this, &RBPrefTimeFormat::togglePopOverCustomHelp);
    // Every keystroke is stored: the menu bar shows the format as it is typed.
    connect(customFormatDateField, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (auto* timeFormat = modelAs<RBPrefTimeFormatModel>())
            timeFormat->setCustomFormatDateString(text);
    });

    exportFormatView = new RBPrefExportFormat;
    auto* exportBox = new QGroupBox(prefLocalized("Copy formats"));
    auto* exportLayout = new QVBoxLayout(exportBox);
    exportLayout->addWidget(exportFormatView);

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 20, 24, 20);
    box->addLayout(form);
    box->addSpacing(8);
    box->addWidget(exportBox);
    box->addStretch(1);
}

RBPrefTimeFormat::~RBPrefTimeFormat()
{
    removeCustomControl();
}

QList<RBPrefBinding> RBPrefTimeFormat::bindings() const
{
    auto* self = const_cast<RBPrefTimeFormat*>(this);
    return {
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
        { btnShowMoonPhase, "value", "showMoonPhase" },
        { btnShowMoonPhase, "enabled", "showMoonPhaseisEnable" },
        { btnShowDateAsIconType, "selectedTag", "showDateAsIconType" },
        { btnShowDateAsIconType, "enabled", "showDateAsIconTypeisEnable" },
        { btnCustomFormatDate, "value", "customFormatDate" },
        { self, "customFormatDateFieldisHidden", "customFormatDateFieldisHidden" },
        { self, "digitalAnalogTimeSettingDigital", "digitalAnalogTimeSettingDigital" },
        { self, "digitalAnalogTimeSettingAnalog", "digitalAnalogTimeSettingAnalog" },
        { self, "digitalAnalogTimeSettingNone", "digitalAnalogTimeSettingNone" },
    };
}

void RBPrefTimeFormat::attachModelToView()
{
    rbPrefBindAll(bindings(), model());
    if (auto* timeFormat = modelAs<RBPrefTimeFormatModel>())
        if (!timeFormat->customFormatDateString().isNull())
            customFormatDateField->setText(timeFormat->customFormatDateString());
    exportFormatView->setModel(model());
}

void RBPrefTimeFormat::removeCustomControl()
{
    rbPrefUnbindAll(bindings());
    if (m_help)
        m_help->hide();
}

void RBPrefTimeFormat::setCustomControlsEnabled(bool enabled)
{
    customFormatDateField->setEnabled(enabled);
    customFormatDateHelpButton->setEnabled(enabled);
    btnCustomFormatDate->setEnabled(enabled);
}

void RBPrefTimeFormat::setDigitalAnalogTimeSettingDigital(qint64 value)
{
    m_digital = value;
    setCustomControlsEnabled(value != 0);
}

void RBPrefTimeFormat::setDigitalAnalogTimeSettingAnalog(qint64 value)
{
    m_analog = value;
    if (value == 1)
        setCustomControlsEnabled(false);
}

void RBPrefTimeFormat::setDigitalAnalogTimeSettingNone(qint64 value)
{
    m_none = value;
    if (value == 1)
        setCustomControlsEnabled(false);
}

void RBPrefTimeFormat::setCustomFormatDateFieldisHidden(bool hidden)
{
    m_customHidden = hidden;
    QWidget* row = customFormatDateField->parentWidget();
    row->setVisible(!hidden);
    // The row's caption goes with it.
    for (QLabel* label : findChildren<QLabel*>()) {
        if (label->buddy() == row)
            label->setVisible(!hidden);
    }
}

bool RBPrefTimeFormat::isHelpShown() const
{
    return m_help && m_help->isVisible();
}

void RBPrefTimeFormat::togglePopOverCustomHelp()
{
    if (isHelpShown()) {
        m_help->hide();
        return;
    }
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
    m_help->adjustSize();
    // The trailing side of the button: right, or left in a right-to-left interface.
    const QRect anchor(
        customFormatDateHelpButton->mapToGlobal(QPoint(0, 0)), customFormatDateHelpButton->size());
    const bool rightToLeft = layoutDirection() == Qt::RightToLeft;
    const int x = rightToLeft ? anchor.left() - m_help->width() - 4 : anchor.right() + 4;
    m_help->move(x, anchor.center().y() - m_help->height() / 2);
    m_help->show();
}
