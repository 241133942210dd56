/*
 * Lets the user compose two text formats from tokens and stores the result in the settings model.
 * Values come in through the two bound properties, whose setters show the first token list of the
 * stored array. Edits go out the other way: a field calls its saving delegate, this pane, and
 * saveChangesFor hands the new array to the model. attachModelToView opens both paths and
 * removeCustomControl closes them.
 */
#include "app/preferences/panes/RBPrefExportFormat.h"

#include "app/core/settings/RBPrefTimeFormatModel.h"
#include "app/core/tokens/ZVTokenIdentifiersObject.h"
#include "app/preferences/RBPrefLocalized.h"
#include "app/preferences/panes/RBPrefControls.h"
#include "platform/core/QXBinding.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>

RBPrefExportFormat::RBPrefExportFormat(QWidget* parent)
    : RBPrefViewGeneric(parent)
{
    auto makeField = [](const char* identifier) {
        auto* field = new QXTokenTextField;
        // The identifier is what saveChangesFor later compares to decide which format a field
        // belongs to, so the two must differ.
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
    // The palette: every token once, in the order of the token list, four to a row.
    auto* paletteGrid = new QGridLayout;
    paletteGrid->setHorizontalSpacing(8);
    paletteGrid->setVerticalSpacing(6);
    constexpr int perRow = 4;
    for (const QString& identifier : ZVTokenIdentifiersObject::validKeys()) {
        auto* token = new QXTokenField(identifier);
        token->awakeFromNib();
        // The palette's size before the append is the new token's index: with 5 tokens already
        // placed, the sixth goes to row 5 / 4 = 1, column 5 % 4 = 1. Appending first would shift
        // the grid by one cell.
        paletteGrid->addWidget(token, int(tokenPalette.size()) / perRow, int(tokenPalette.size()) % perRow,
            Qt::AlignLeading | Qt::AlignVCenter);
        tokenPalette.append(token);
    }
    auto* paletteCaption = new QLabel(prefLocalized("Drag a token into a format, or choose it with Space:"));
    paletteCaption->setWordWrap(true);
    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addLayout(form);
    box->addSpacing(8);
    box->addWidget(paletteCaption);
    box->addLayout(paletteGrid);
    tokenTextFieldTimeStamp->awakeFromNib();
    tokenTextFieldMeetingPlanner->awakeFromNib();
}

RBPrefExportFormat::~RBPrefExportFormat()
{
    // The fields are still alive here, because child widgets are deleted by the QWidget
    // destructor, which runs after this body.
    removeCustomControl();
}

void RBPrefExportFormat::attachModelToView()
{
    tokenTextFieldTimeStamp->setSavingDelegate(this);
    tokenTextFieldMeetingPlanner->setSavingDelegate(this);
    // The path is looked up by name at run time, so renaming the property in the header means
    // changing it here and in removeCustomControl too.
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
    // The whole array is kept for the getter, while the field gets its first element: [[a, b]]
    // shows a and b, and an empty array clears the field.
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
    // The explicit QVariant makes the token list one element, so tokens a and b are stored as [[a,
    // b]], the shape the setters unpack.
    const QVariantList stored { QVariant(field->tokenstosave()) };
    if (field->viewIdentifier() == QLatin1String(timestampIdentifier))
        timeFormat->setTokenArraysTimestamp(stored);
    else if (field->viewIdentifier() == QLatin1String(meetingPlannerIdentifier))
        timeFormat->setTokenArraysMeetingPlanner(stored);
}
