#pragma once

#include <QKeyCombination>
#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

class QObject;

namespace platform {

// The one table between the stored key codes and modifier masks (the hardware key codes and
// modifier flags of the settings files, which stay portable between machines) and Qt and X11.
// Command maps to Ctrl, Control to Meta, Option to Alt.
namespace KeyTable {

constexpr quint32 shiftMask = 0x20000;
constexpr quint32 controlMask = 0x40000;
constexpr quint32 optionMask = 0x80000;
constexpr quint32 commandMask = 0x100000;
constexpr quint32 functionMask = 0x800000;
// Shift, Control, Option and Command: the set the shortcuts compare.
constexpr quint32 deviceIndependentMask = 0x1E0000;

// Stored modifier flags to Qt modifiers and back (Function is not a Qt modifier and is dropped;
// Qt's keypad flag is ignored).
Qt::KeyboardModifiers qtModifiers(quint32 flags);
quint32 storedModifiers(Qt::KeyboardModifiers modifiers);

// Stored key code to Qt key; nullopt for a code outside the table.
std::optional<Qt::Key> qtKey(quint16 keyCode);
// Qt key to stored key code; nullopt for a key outside the table. Letters are matched whatever
// their case.
std::optional<quint16> keyCode(int qtKey);

// The X11 key symbol of a stored key code (the unshifted symbol); 0 outside the table.
quint32 x11KeySym(quint16 keyCode);
// Stored modifier flags to the X11 modifier mask (Shift, Control, Mod1 = Alt, Mod4 = Super).
quint16 x11Modifiers(quint32 flags);

// The combination of a stored dictionary ("keyCode", "modifierFlags"); nullopt when its key code
// is outside the table.
std::optional<QKeyCombination> qtCombination(quint16 keyCode, quint32 flags);

// A control keeps the key combinations it lists here from the window's shortcuts, which otherwise
// see every key first (a list row that moves with Alt and the arrows).
void setOwnCombinations(QObject* control, const QList<QKeyCombination>& combinations);
bool isOwnCombination(const QObject* control, QKeyCombination combination);

} // namespace KeyTable
} // namespace platform
