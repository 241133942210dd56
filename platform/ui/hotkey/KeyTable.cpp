/*
 * Translates stored hot keys, a hardware key code plus modifier flags, to Qt's and X11's terms and
 * back. Key lookups go through one constant table, by code or by Qt key, while modifiers are
 * mapped bit by bit. The last two functions are separate from the table: they keep a control's own
 * combinations in a dynamic property on it and test against that list.
 */
#include "platform/ui/hotkey/KeyTable.h"

#include <QChar>
#include <QObject>
#include <QVariant>
#include <array>

namespace platform::KeyTable {

namespace {

// One key in three notations: the stored code, Qt's key and the X11 key symbol.
struct Entry {
    quint16 code;
    Qt::Key key;
    quint32 keySym;
};

// Hardware key codes of the ANSI layout. X11 key symbols are the Latin-1 code of the
// unshifted character for printable keys.
constexpr std::array<Entry, 80> entries { {
    { 0, Qt::Key_A, 'a' },
    { 1, Qt::Key_S, 's' },
    { 2, Qt::Key_D, 'd' },
    { 3, Qt::Key_F, 'f' },
    { 4, Qt::Key_H, 'h' },
    { 5, Qt::Key_G, 'g' },
    { 6, Qt::Key_Z, 'z' },
    { 7, Qt::Key_X, 'x' },
    { 8, Qt::Key_C, 'c' },
    { 9, Qt::Key_V, 'v' },
    { 11, Qt::Key_B, 'b' },
    { 12, Qt::Key_Q, 'q' },
    { 13, Qt::Key_W, 'w' },
    { 14, Qt::Key_E, 'e' },
    { 15, Qt::Key_R, 'r' },
    { 16, Qt::Key_Y, 'y' },
    { 17, Qt::Key_T, 't' },
    { 18, Qt::Key_1, '1' },
    { 19, Qt::Key_2, '2' },
    { 20, Qt::Key_3, '3' },
    { 21, Qt::Key_4, '4' },
    { 22, Qt::Key_6, '6' },
    { 23, Qt::Key_5, '5' },
    { 24, Qt::Key_Equal, '=' },
    { 25, Qt::Key_9, '9' },
    { 26, Qt::Key_7, '7' },
    { 27, Qt::Key_Minus, '-' },
    { 28, Qt::Key_8, '8' },
    { 29, Qt::Key_0, '0' },
    { 30, Qt::Key_BracketRight, ']' },
    { 31, Qt::Key_O, 'o' },
    { 32, Qt::Key_U, 'u' },
    { 33, Qt::Key_BracketLeft, '[' },
    { 34, Qt::Key_I, 'i' },
    { 35, Qt::Key_P, 'p' },
    { 36, Qt::Key_Return, 0xff0d },
    { 37, Qt::Key_L, 'l' },
    { 38, Qt::Key_J, 'j' },
    { 39, Qt::Key_Apostrophe, '\'' },
    { 40, Qt::Key_K, 'k' },
    { 41, Qt::Key_Semicolon, ';' },
    { 42, Qt::Key_Backslash, '\\' },
    { 43, Qt::Key_Comma, ',' },
    { 44, Qt::Key_Slash, '/' },
    { 45, Qt::Key_N, 'n' },
    { 46, Qt::Key_M, 'm' },
    { 47, Qt::Key_Period, '.' },
    { 48, Qt::Key_Tab, 0xff09 },
    { 49, Qt::Key_Space, ' ' },
    { 50, Qt::Key_QuoteLeft, '`' },
    { 51, Qt::Key_Backspace, 0xff08 },
    { 53, Qt::Key_Escape, 0xff1b },
    { 76, Qt::Key_Enter, 0xff8d },
    { 96, Qt::Key_F5, 0xffc2 },
    { 97, Qt::Key_F6, 0xffc3 },
    { 98, Qt::Key_F7, 0xffc4 },
    { 99, Qt::Key_F3, 0xffc0 },
    { 100, Qt::Key_F8, 0xffc5 },
    { 101, Qt::Key_F9, 0xffc6 },
    { 103, Qt::Key_F11, 0xffc8 },
    { 105, Qt::Key_F13, 0xffca },
    { 107, Qt::Key_F14, 0xffcb },
    { 109, Qt::Key_F10, 0xffc7 },
    { 111, Qt::Key_F12, 0xffc9 },
    { 113, Qt::Key_F15, 0xffcc },
    { 114, Qt::Key_Help, 0xff6a },
    { 115, Qt::Key_Home, 0xff50 },
    { 116, Qt::Key_PageUp, 0xff55 },
    { 117, Qt::Key_Delete, 0xffff },
    { 118, Qt::Key_F4, 0xffc1 },
    { 119, Qt::Key_End, 0xff57 },
    { 120, Qt::Key_F2, 0xffbf },
    { 121, Qt::Key_PageDown, 0xff56 },
    { 122, Qt::Key_F1, 0xffbe },
    { 123, Qt::Key_Left, 0xff51 },
    { 124, Qt::Key_Right, 0xff53 },
    { 125, Qt::Key_Down, 0xff54 },
    { 126, Qt::Key_Up, 0xff52 },
    { 64, Qt::Key_F17, 0xffce },
    { 79, Qt::Key_F18, 0xffcf },
} };

// Searches from the start because the table is not sorted by code: 64 and 79 come last. The
// pointer leads into the constant table, so it stays valid.
const Entry* byCode(quint16 code)
{
    for (const Entry& entry : entries) {
        if (entry.code == code)
            return &entry;
    }
    return nullptr;
}

} // namespace

// Control and Command cross over: the stored Command becomes Qt's Control and the stored Control
// becomes Qt's Meta. Command with Shift thus gives Control+Shift. storedModifiers and x11Modifiers
// follow the same pairing, and all three must change together. Other bits in the flags are
// ignored.
Qt::KeyboardModifiers qtModifiers(quint32 flags)
{
    Qt::KeyboardModifiers modifiers;
    if (flags & shiftMask)
        modifiers |= Qt::ShiftModifier;
    if (flags & controlMask)
        modifiers |= Qt::MetaModifier;
    if (flags & optionMask)
        modifiers |= Qt::AltModifier;
    if (flags & commandMask)
        modifiers |= Qt::ControlModifier;
    return modifiers;
}

// The reverse of qtModifiers for the four modifiers. Anything else Qt reports, such as the keypad
// flag, is dropped.
quint32 storedModifiers(Qt::KeyboardModifiers modifiers)
{
    quint32 flags = 0;
    if (modifiers & Qt::ShiftModifier)
        flags |= shiftMask;
    if (modifiers & Qt::MetaModifier)
        flags |= controlMask;
    if (modifiers & Qt::AltModifier)
        flags |= optionMask;
    if (modifiers & Qt::ControlModifier)
        flags |= commandMask;
    return flags;
}

// An optional is needed because 0 is a real key code, that of A, and cannot stand for a missing
// key.
std::optional<Qt::Key> qtKey(quint16 keyCode)
{
    const Entry* entry = byCode(keyCode);
    if (!entry)
        return std::nullopt;
    return entry->key;
}

std::optional<quint16> keyCode(int qtKey)
{
    // Qt's letter keys have the values of the capitals, so 'a' (97) is turned into 65, which is
    // Qt::Key_A, and both cases find the same entry.
    if (qtKey >= 'a' && qtKey <= 'z')
        qtKey = qtKey - 'a' + 'A';
    for (const Entry& entry : entries) {
        if (entry.key == qtKey)
            return entry.code;
    }
    return std::nullopt;
}

// Answers 0 for a code outside the table; no entry has that symbol, so registerKey can take it as
// no key.
quint32 x11KeySym(quint16 keyCode)
{
    const Entry* entry = byCode(keyCode);
    return entry ? entry->keySym : 0;
}

// Command with Option gives 4 | 8 = 12. Command is Control here as in qtModifiers, so a
// combination means the same keys as a global hot key and inside a Qt window.
quint16 x11Modifiers(quint32 flags)
{
    // The X11 core protocol masks: Shift 1, Control 4, Mod1 8, Mod4 64.
    quint16 mask = 0;
    if (flags & shiftMask)
        mask |= 1;
    if (flags & commandMask)
        mask |= 4;
    if (flags & optionMask)
        mask |= 8;
    if (flags & controlMask)
        mask |= 64;
    return mask;
}

// Only an unknown key code makes this empty; flags without a known modifier still give the bare
// key.
std::optional<QKeyCombination> qtCombination(quint16 keyCode, quint32 flags)
{
    const std::optional<Qt::Key> key = qtKey(keyCode);
    if (!key)
        return std::nullopt;
    return QKeyCombination(qtModifiers(flags), *key);
}

namespace {
constexpr const char* ownCombinationsProperty = "platformOwnKeyCombinations";
}

// Replaces the whole earlier list, so an empty one clears it. Combinations are stored as the
// integers of toCombined(), the form isOwnCombination searches for, and the two must stay alike.
void setOwnCombinations(QObject* control, const QList<QKeyCombination>& combinations)
{
    QVariantList list;
    for (const QKeyCombination combination : combinations)
        list.append(combination.toCombined());
    if (control)
        control->setProperty(ownCombinationsProperty, list);
}

// A null control, or one that was never given a list, answers false, as a missing property reads
// as an empty list. Control+5 typed on the keypad matches a stored Control+5. Only the combination
// asked about loses the keypad flag, so a stored one must not carry it if it is to match.
bool isOwnCombination(const QObject* control, QKeyCombination combination)
{
    // Qt's keypad flag says where the key is, not what it means.
    const QKeyCombination plain(combination.keyboardModifiers() & ~Qt::KeypadModifier, combination.key());
    return control && control->property(ownCombinationsProperty).toList().contains(plain.toCombined());
}

} // namespace platform::KeyTable
