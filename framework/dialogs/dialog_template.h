#pragma once
// A dialog described as data: its size and its controls, each with an id, a kind, a text and a
// rectangle in dialog units. Templates are laid out by TemplateDialog.

#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

namespace framework::dialogs {

// Id of controls nobody addresses (labels, icons).
inline constexpr int kNoId = -1;
// Ids with a fixed meaning: the button that accepts and the one that cancels.
inline constexpr int kOkId = 1;
inline constexpr int kCancelId = 2;

enum class ControlKind {
    PushButton,
    DefaultPushButton,
    Label,
    Edit,
    DropDownList,
    RadioButton,
    CheckBox,
    Icon,
};

enum ControlFlag : unsigned {
    kNoFlags = 0,
    kDisabled = 1u << 0,
    kReadOnly = 1u << 1,
    kGroupStart = 1u << 2, // a radio button that starts a new exclusive group
    kAlignRight = 1u << 3,
};

struct ControlTemplate {
    ControlTemplate(int controlId, ControlKind controlKind, QString controlText, QRect rect,
                    unsigned controlFlags = kNoFlags, QStringList entries = {})
        : id(controlId), kind(controlKind), text(std::move(controlText)), units(rect),
          flags(controlFlags), items(std::move(entries)) {}

    int id = kNoId;
    ControlKind kind = ControlKind::Label;
    QString text;
    // x, y, width, height in dialog units. For a drop-down list the height is that of the
    // opened list; the closed box takes the height the style needs for one line.
    QRect units;
    unsigned flags = kNoFlags;
    QStringList items; // entries of a drop-down list
};

struct DialogTemplate {
    QString caption;
    QSize units; // client area in dialog units
    std::vector<ControlTemplate> controls;
};

} // namespace framework::dialogs
