/*
 * Shows a clock's business hours as two LEDs per hour and keeps the whole table in
 * m_businessHours. A table from the model comes in through setBusinessHours(), which recolours the
 * units; a changed unit reports through ledStatusChanged(), which updates the table and hands all
 * of it to the model. The units are both child widgets and callers of this delegate, which matters
 * when the tab is destroyed.
 */
#include "app/preferences/clock/RBWCPrefBusinessHours.h"

#include "app/core/worldclocksettings/RBWorldClockPrefModelBusinessHours.h"
#include "app/preferences/clock/QXButtonBusinessHour.h"
#include "platform/core/QXBinding.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

RBWCPrefBusinessHours::RBWCPrefBusinessHours(QWidget* parent)
    : RBPrefCommonViewGeneric(parent)
{
    auto* columns = new QHBoxLayout;
    columns->setSpacing(4);
    for (int c = 0; c < 3; ++c) {
        auto* group = new QVBoxLayout;
        group->setSpacing(0);
        for (int i = 0; i < 8; ++i) {
            // Hours run down each column: column 1, row 3 is hour 8 * 1 + 3 = 11, and the last
            // unit, column 2, row 7, is hour 23.
            auto* unit = new QXBusinessHoursUnit(8 * c + i, this);
            unit->setDelegate(this);
            group->addWidget(unit);
            // Starting from the units' own states gives the table an entry for each half hour
            // before a model is bound.
            m_businessHours.insert(unit->unitKeyFirstHalf(), unit->stateForKeyFirstHalf());
            m_businessHours.insert(unit->unitKeySecondHalf(), unit->stateForKeySecondHalf());
            m_units.append(unit);
        }
        columns->addLayout(group, 1);
    }
    column()->addLayout(columns);
    column()->addStretch(1);

    // The legend: what each colour (and, without colour, each shape) means.
    auto* legend = new QHBoxLayout;
    legend->setSpacing(6);
    legend->addStretch(1);
    for (int status = 0; status < 3; ++status) {
        auto* led = new QXButtonBusinessHour(this);
        led->setLedcolor(status);
        led->setFixedSize(14, 14);
        // The legend reuses the real LED button, so focus and mouse input are turned off to leave
        // it a mere picture.
        led->setFocusPolicy(Qt::NoFocus);
        led->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* caption = new QLabel(QXButtonBusinessHour::stringStatusFor(status), this);
        legend->addWidget(led);
        legend->addWidget(caption);
        legend->addSpacing(10);
        m_legend.append(led);
    }
    legend->addStretch(1);
    column()->addLayout(legend);
}

RBWCPrefBusinessHours::~RBWCPrefBusinessHours()
{
    // The units are child widgets, deleted by the QWidget base after this class's part is gone.
    // Clearing the delegate here keeps them from calling into a destroyed object.
    for (QXBusinessHoursUnit* unit : std::as_const(m_units))
        unit->setDelegate(nullptr);
}

void RBWCPrefBusinessHours::attachModelToView()
{
    qxbindToObjectWithKeyPath(
        this, QStringLiteral("businessHours"), model(), QStringLiteral("businessHours"));
}

void RBWCPrefBusinessHours::removeCustomControl()
{
    qxunbindToObjectWithKeyPath(this, QStringLiteral("businessHours"));
    for (QXBusinessHoursUnit* unit : std::as_const(m_units))
        unit->removeCustomControl();
}

void RBWCPrefBusinessHours::setBusinessHours(const QVariantMap& value)
{
    m_businessHours = value;
    for (QXBusinessHoursUnit* unit : std::as_const(m_units)) {
        // A half hour missing from the table counts as status 0: with only "9.0" set to 1, the
        // first LED of hour 9 gets 1 and the other 47 get 0.
        unit->setFirstHalfHourLedcolor(value.value(unit->unitKeyFirstHalf(), 0).toInt());
        unit->setSecondHalfHourLedcolor(value.value(unit->unitKeySecondHalf(), 0).toInt());
    }
}

void RBWCPrefBusinessHours::ledStatusChanged(QXBusinessHoursUnit* unit)
{
    // The call doesn't tell which half changed, so both are written; the unchanged one just gets
    // its old state again.
    m_businessHours.insert(unit->unitKeyFirstHalf(), unit->stateForKeyFirstHalf());
    m_businessHours.insert(unit->unitKeySecondHalf(), unit->stateForKeySecondHalf());
    if (auto* hours = modelAs<RBWorldClockPrefModelBusinessHours>())
        hours->setBusinessHours(m_businessHours);
}
