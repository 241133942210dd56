/*
 * The pane for clock faces, complications and colours, with a live clock row as its preview. The
 * constructor makes the controls; attachModelToView fills the lists that come from the model, adds
 * the preview and only then binds, so that bound values find their items. The complication pop-ups
 * are not bound themselves: a choice goes through chooseSlot to the model, and the pane's own
 * bound identifiers bring the model's value back. removeCustomControl takes the preview down and
 * unbinds, after which the pane can be attached again.
 */
#include "app/preferences/panes/RBPrefAppearance.h"

#include "app/clockfaces/analog/ZVAnalogFaces.h"
#include "app/clockfaces/digital/ZVDigitalFaces.h"
#include "app/core/settings/RBPrefAppearanceModel.h"
#include "app/core/support/ZVComplications.h"
#include "app/core/support/ZVNotices.h"
#include "app/core/texts/QXMessagesObject.h"
#include "app/interfacekit/buttons/QXTodayTextButton.h"
#include "app/interfacekit/palette/QXColor.h"
#include "app/interfacekit/views/QXViewLight.h"
#include "app/preferences/RBPrefLocalized.h"
#include "app/worldclocks/ZVClockUnitView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Layer.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
// The preview's height at the default text size and below.
constexpr int kPreviewMinimumHeight = 64;
const char* const timeZoneOffset = RBPrefAppearanceModel::complicationTimeZoneOffset;
} // namespace

// The place in this list is the tag of a pop-up item, so filling, selecting and choosing all have
// to go through it. It is built once, at first use, in the order of zvComplicationKinds. The model
// is given identifiers and not tags, so a change of order does not alter what it holds.
const QStringList& RBPrefAppearance::complicationIdentifiers()
{
    static const QStringList identifiers = [] {
        QStringList list;
        for (const ZVComplicationKind& kind : zvComplicationKinds)
            if (kind.shownInPane)
                list << QString::fromLatin1(kind.identifier);
        return list;
    }();
    return identifiers;
}

RBPrefAppearance::RBPrefAppearance(QWidget* parent)
    : RBPrefViewGeneric(parent)
{
    setObjectName(QStringLiteral("Appearance"));
    auto* form = rbPrefMakeForm();

    btnDigitalAnalogDigital = new RBPrefRadioButton(prefLocalized("&Digital"));
    btnDigitalAnalogAnalog = new RBPrefRadioButton(prefLocalized("&Analog"));
    auto* faces = new QWidget;
    auto* facesRow = new QHBoxLayout(faces);
    facesRow->setContentsMargins(0, 0, 0, 0);
    // The group makes the two buttons exclude each other; in the model each has a key of its own.
    auto* group = new QButtonGroup(faces);
    group->addButton(btnDigitalAnalogDigital);
    group->addButton(btnDigitalAnalogAnalog);
    facesRow->addWidget(btnDigitalAnalogDigital);
    facesRow->addWidget(btnDigitalAnalogAnalog);
    facesRow->addStretch(1);
    faces->setAccessibleName(prefLocalized("Clock faces"));
    form->addRow(prefLocalized("Clock faces:"), faces);

    btnAnalogClockFace = new RBPrefPopUp;
    // The tag is the face's type and not its place in the list, so the faces can be reordered
    // without changing what a stored number means.
    for (const ZVAnalogFace& face : ZVAnalogFace::all())
        btnAnalogClockFace->addItems({ prefLocalized(face.label) }, qint64(face.type));
    rbPrefAddRow(form, prefLocalized("A&nalog face:"), btnAnalogClockFace);
    btnDigitalClockFace = new RBPrefPopUp;
    for (const ZVDigitalFace& face : ZVDigitalFace::all())
        btnDigitalClockFace->addItems({ prefLocalized(face.label) }, qint64(face.type));
    rbPrefAddRow(form, prefLocalized("Di&gital face:"), btnDigitalClockFace);

    // The slots sit where they sit on a clock row: two above, two below.
    auto* slotsGrid = new QGridLayout;
    slotsGrid->setContentsMargins(0, 0, 0, 0);
    const char* slotNames[] = { "Top left", "Top right", "Bottom left", "Bottom right" };
    for (int slot = 0; slot < 4; ++slot) {
        auto* popUp = new RBPrefPopUp;
        popUp->setObjectName(QStringLiteral("complicationSlot%1").arg(slot));
        rbPrefNamePopUp(popUp, prefLocalized(slotNames[slot]));
        // The pop-up deals in tags and the model in identifiers, so a choice passes through
        // chooseSlot. The slot is captured by value, which lets each pop-up report its own number.
        connect(popUp, &RBPrefPopUp::tagChosen, this, [this, slot](qint64 tag) { chooseSlot(slot, tag); });
        complicationPopUps << popUp;
        // Integer division puts slots 0 and 1 in row 0 and slots 2 and 3 in row 2, while the
        // remainder gives the column: slot 3 lands in row 2, column 1. Row 3, right below, is
        // taken by the time zones.
        slotsGrid->addWidget(popUp, slot / 2 * 2, slot % 2);
    }
    auto makeZones = [](const char* name) {
        auto* zones = new RBPrefPopUp;
        rbPrefNamePopUp(zones, prefLocalized(name));
        return zones;
    };
    // Only the two bottom slots have a time zone. Both lists stay empty until attachModelToView
    // fills them from the model.
    btnTimeZoneForLeftComplication = makeZones("Bottom left time zone");
    btnTimeZoneForRightComplication = makeZones("Bottom right time zone");
    slotsGrid->addWidget(btnTimeZoneForLeftComplication, 3, 0);
    slotsGrid->addWidget(btnTimeZoneForRightComplication, 3, 1);
    auto* slotsBox = new QWidget;
    slotsBox->setLayout(slotsGrid);
    form->addRow(prefLocalized("Complications:"), slotsBox);

    unitClockContainer = new QXViewLight;
    unitClockContainer->setObjectName(QStringLiteral("unitClockContainer"));
    unitClockContainer->setFixedSize(380, kPreviewMinimumHeight);
    // A larger text makes a taller clock row, so the preview is measured again at each such
    // notice. The callback captures this, and the destructor removes it.
    platform::NotificationCenter::defaultCenter().addObserver(this,
        QString::fromLatin1(ZVNotices::needRefreshDueToDynamicFont),
        [this](const platform::Notification&) { fitPreviewToTextSize(); });
    // The preview stands on the window colour it shows, as a clock row does in the window.
    unitClockContainer->setWantsLayer(true);
    unitClockContainer->layer()->setCornerRadius(6);
    form->addRow(prefLocalized("Preview:"), unitClockContainer);

    auto* swatches = new QWidget;
    auto* swatchRow = new QHBoxLayout(swatches);
    swatchRow->setContentsMargins(0, 0, 0, 0);
    // Named by the colour each stands for (the swatch draws its colour, never its title).
    const char* colorNames[] = { "Dark grey", "White", "Blue grey", "Black" };
    // The index is the colour's number in the model: it becomes the tag that changeColor passes
    // on. The names have to keep this order, since 2 stands for blue grey whatever the swatch is
    // called.
    for (int color = 0; color < 4; ++color) {
        auto* swatch = new KVColorThemeButton;
        swatch->setTag(color);
        swatch->setTitle(prefLocalized(colorNames[color]));
        swatch->setToolTip(swatch->title());
        swatch->setFixedSize(32, 32);
        swatch->setFocusPolicy(Qt::StrongFocus);
        swatch->awakeFromNib();
        swatch->addTargetWithActionForControlEvents(
            this, [this](QXButton* sender) { changeColor(int(sender->tag())); });
        // Appended in the order of the tags, so a swatch's place in this list is also its colour
        // number, as setWindowColor expects.
        windowColorButtons << swatch;
        swatchRow->addWidget(swatch);
    }
    swatchRow->addStretch(1);
    swatches->setAccessibleName(prefLocalized("Window colour"));
    form->addRow(prefLocalized("Window colour:"), swatches);

    auto check = [form](RBPrefCheckBox*& box, const char* title) {
        box = new RBPrefCheckBox(prefLocalized(title));
        form->addRow(QString(), box);
    };
    check(btnWindowColorAsMenubar, "Follow the menu bar's &colour");
    check(btnWindowTransparency, "&Transparent window");
    btnMenubarHighlightType = new RBPrefPopUp;
    btnMenubarHighlightType->addItems(
        { prefLocalized("None"), prefLocalized("Background"), prefLocalized("Text") });
    rbPrefAddRow(form, prefLocalized("Menu bar &highlight:"), btnMenubarHighlightType);
    check(btnCalendarIconColored, "Colo&ured calendar icon");
    check(btnInvertMoonPhaseEmisphere, "&Southern hemisphere moon");

    auto* box = new QVBoxLayout(this);
    box->setContentsMargins(24, 20, 24, 20);
    box->addLayout(form);
    box->addStretch(1);
}

RBPrefAppearance::~RBPrefAppearance()
{
    // Stops the text-size notices first, so that none can reach the pane while it is being taken
    // apart.
    platform::NotificationCenter::defaultCenter().removeObserver(this);
    removeCustomControl();
}

// The time zone keys are listed twice: the pop-up shows the zone, and the pane needs its number
// for the slot's spoken description.
QList<RBPrefBinding> RBPrefAppearance::bindings() const
{
    auto* self = const_cast<RBPrefAppearance*>(this);
    QList<RBPrefBinding> list = {
        { btnDigitalAnalogDigital, "value", "digitalAnalogDigital" },
        { btnDigitalAnalogAnalog, "value", "digitalAnalogAnalog" },
        { btnCalendarIconColored, "value", "calendarIconColored" },
        { btnWindowTransparency, "value", "windowTransparency" },
        { btnWindowColorAsMenubar, "value", "windowColorAsMenubar" },
        { btnMenubarHighlightType, "selectedTag", "menubarHighlightType" },
        { btnInvertMoonPhaseEmisphere, "value", "invertMoonPhaseEmisphere" },
        { btnAnalogClockFace, "selectedTag", "analogClockType" },
        { btnDigitalClockFace, "selectedTag", "digitalClockType" },
        { btnTimeZoneForLeftComplication, "selectedTag", "timeZoneForLeftComplication" },
        { btnTimeZoneForLeftComplication, "enabled", "timeZoneForLeftComplicationisEnabled" },
        { btnTimeZoneForRightComplication, "selectedTag", "timeZoneForRightComplication" },
        { btnTimeZoneForRightComplication, "enabled", "timeZoneForRightComplicationisEnabled" },
        { self, "topLeftComplicationIdentifier", "topLeftComplicationIdentifier" },
        { self, "topRightComplicationIdentifier", "topRightComplicationIdentifier" },
        { self, "bottomLeftComplicationIdentifier", "bottomLeftComplicationIdentifier" },
        { self, "bottomRightComplicationIdentifier", "bottomRightComplicationIdentifier" },
        { self, "timeZoneForLeftComplication", "timeZoneForLeftComplication" },
        { self, "timeZoneForRightComplication", "timeZoneForRightComplication" },
        { self, "windowColor", "windowColor" },
    };
    // The swatches share one key and are enabled or greyed together. Which of them is on is not
    // bound here; setWindowColor works it out from the pane's windowColor.
    for (KVColorThemeButton* swatch : windowColorButtons)
        list.append({ swatch, "enabled", "windowColorisEnabled" });
    return list;
}

void RBPrefAppearance::attachModelToView()
{
    // Without an appearance model nothing is done at all: no lists, no preview and no bindings.
    auto* appearance = modelAs<RBPrefAppearanceModel>();
    if (!appearance)
        return;
    const QVariantMap labels = appearance->complicationsIdentifiersToLabelText();
    for (RBPrefPopUp* popUp : complicationPopUps) {
        // Emptied first, as the pane may be attached more than once and the items would otherwise
        // pile up.
        popUp->removeAllItems();
        for (int tag = 0; tag < complicationIdentifiers().size(); ++tag) {
            const QString identifier = complicationIdentifiers().at(tag);
            // A kind for which the model has no label falls back to its identifier as the title.
            // It is not skipped, so the tags stay in step with complicationIdentifiers().
            popUp->addItemWithTitle(
                QXMessagesObject::QXLocalizeString(labels.value(identifier, identifier).toString()), tag);
        }
    }
    for (RBPrefPopUp* zones : { btnTimeZoneForLeftComplication, btnTimeZoneForRightComplication }) {
        zones->removeAllItems();
        // slotLabelText later looks a zone's number up in this same list, so the order has to be
        // the same in both places.
        zones->addItems(appearance->timeZonesComplicationList());
    }
    addUnitClock();
    rbPrefBindAll(bindings(), model());
    // Called directly as well, so the preview's background and the swatches are right at once
    // without waiting for a write from the binding.
    setWindowColor(appearance->windowColor());
}

void RBPrefAppearance::removeCustomControl()
{
    // The preview leaves before the bindings it follows.
    if (m_clockView) {
        m_clockView->removeCustomControl();
        // The deletion waits for the event loop, so the view is hidden now. Clearing the pointer
        // lets the next attach build a new preview.
        m_clockView->hide();
        m_clockView->deleteLater();
        m_clockView = nullptr;
    }
    // The destructor comes here too, even if no model was ever attached or the bindings are
    // already gone, so unbinding has to cope with targets that are not bound.
    rbPrefUnbindAll(bindings());
}

void RBPrefAppearance::addUnitClock()
{
    // Attaching twice without a removal keeps the preview that is there instead of stacking
    // another on top.
    if (m_clockView)
        return;
    m_clockView = new ZVClockUnitView;
    m_clockView->setIsDisplayedInPreferences(true);
    m_clockView->setIsActiveVisible(true);
    m_clockView->initCustomControl();
    unitClockContainer->addSubview(m_clockView);
    // The view is tied to the container's edges and so takes its size from it; the call below then
    // gives the container the height that the row asks for.
    QXViewLight::addEdgeToEdgeConstraintsForSuperviewSubview(unitClockContainer, m_clockView);
    fitPreviewToTextSize();
}

// Rounds up so that a fraction of a pixel is not cut off, and keeps to the minimum: a row of 58
// gives 64, one of 71.2 gives 72. A notice may arrive while there is no preview; the row then
// counts as 0 and the minimum applies.
void RBPrefAppearance::fitPreviewToTextSize()
{
    const double row = m_clockView ? m_clockView->intrinsicContentSize().height() : 0;
    unitClockContainer->setFixedHeight(std::max(kPreviewMinimumHeight, static_cast<int>(std::ceil(row))));
}

// The slot must be 0 to 3, in the order top left, top right, bottom left, bottom right, as it is
// used as an index unchecked. An identifier that the pane does not offer is remembered, but the
// pop-up's selection is left alone because indexOf gives -1.
void RBPrefAppearance::setSlot(int slot, const QString& identifier)
{
    m_slots[slot] = identifier;
    const int tag = complicationIdentifiers().indexOf(identifier);
    if (tag >= 0)
        complicationPopUps[slot]->selectItemWithTag(tag);
    updateSlotAccessibility(slot);
}

// Turns the tag back into an identifier for the model's setter of that slot; a tag outside the
// list is ignored. m_slots is not touched here: it changes in setSlot, when the pane is told of
// the new identifier.
void RBPrefAppearance::chooseSlot(int slot, qint64 tag)
{
    auto* appearance = modelAs<RBPrefAppearanceModel>();
    if (!appearance || tag < 0 || tag >= complicationIdentifiers().size())
        return;
    const QString identifier = complicationIdentifiers().at(int(tag));
    switch (slot) {
    case 0:
        appearance->setTopLeftComplicationIdentifier(identifier);
        break;
    case 1:
        appearance->setTopRightComplicationIdentifier(identifier);
        break;
    case 2:
        appearance->setBottomLeftComplicationIdentifier(identifier);
        break;
    // This is slot 3, the bottom right one; the constructor connects no slot beyond it.
    default:
        appearance->setBottomRightComplicationIdentifier(identifier);
        break;
    }
}

// The bottom left slot's description can name its zone, so it is made again when only the zone
// changes.
void RBPrefAppearance::setTimeZoneForLeftComplication(qint64 value)
{
    m_timeZoneLeft = value;
    updateSlotAccessibility(2);
}

void RBPrefAppearance::setTimeZoneForRightComplication(qint64 value)
{
    m_timeZoneRight = value;
    updateSlotAccessibility(3);
}

// Gives the slot's label, followed by the zone in brackets when a bottom slot shows the time zone
// offset. With the label "Offset", the zones "Paris" and "Tokyo" and m_timeZoneLeft at 1, slot 2
// reads "Offset (Tokyo)". The text is empty without a model, for a slot out of range or for an
// identifier without a label.
QString RBPrefAppearance::slotLabelText(int slot) const
{
    auto* appearance = modelAs<RBPrefAppearanceModel>();
    if (!appearance || slot < 0 || slot > 3)
        return QString();
    const QVariantMap labels = appearance->complicationsIdentifiersToLabelText();
    if (!labels.contains(m_slots[slot]))
        return QString();
    const QString label = QXMessagesObject::QXLocalizeString(labels.value(m_slots[slot]).toString());
    const QStringList zones = appearance->timeZonesComplicationList();
    // Slots 0 and 1 also get the right-hand zone here, without effect, since the test below lets
    // only slots 2 and 3 use it.
    const qint64 zone = slot == 2 ? m_timeZoneLeft : m_timeZoneRight;
    if (slot >= 2 && m_slots[slot] == QLatin1String(timeZoneOffset) && zone >= 0 && zone < zones.size())
        return QStringLiteral("%1 (%2)").arg(label, zones.at(int(zone)));
    return label;
}

void RBPrefAppearance::updateSlotAccessibility(int slot)
{
    const QString text = slotLabelText(slot);
    if (!text.isEmpty())
        complicationPopUps[slot]->comboBox()->setAccessibleDescription(text);
}

// The value only decides which swatch is on, and one that matches no swatch turns them all off.
// The preview's background is not derived from it but taken from the palette as it stands at the
// time of the call.
void RBPrefAppearance::setWindowColor(qint64 value)
{
    m_windowColor = value;
    unitClockContainer->layer()->setBackgroundColor(QXColor::backgroundColorColoredNoTransparency());
    unitClockContainer->setNeedsDisplay();
    for (int color = 0; color < windowColorButtons.size(); ++color)
        windowColorButtons[color]->setState(value == color ? QXButton::On : QXButton::Off);
}

// Without a model the choice goes nowhere and the swatches return to the last colour the pane was
// given. Clicking the current colour's swatch ends with it still on, as its state is set again
// from m_windowColor.
void RBPrefAppearance::changeColor(int tag)
{
    if (auto* appearance = modelAs<RBPrefAppearanceModel>())
        appearance->setWindowColor(tag);
    // A swatch is a push-on button: put every state back to what the model holds.
    setWindowColor(m_windowColor);
}
