// The main window's design, as a form designer would hold it: the client
// area and the font, and for each control its name, kind, place, size and
// caption, all at 120 pixels per inch. TMainForm::CreateControls walks it.
#pragma once

#include <array>
#include <cstddef>
#include <variant>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class TDriveList;
class TFieldEdit;
class TFileList;
class TFolderList;
class TMainForm;

// What a control is made as.
enum class ControlKind {
    DriveList,
    FolderList,
    FileList,
    Bevel,      // a lowered frame, drawn beneath what is made after it
    Label,      // fixed size, its text left-aligned and centred vertically
    ValueBox,   // read-only and flat, selectable but never a Tab stop
    FieldEdit,  // one of the seven fields' edit boxes
    Button,
    Image,      // the logo, which keeps its own size
};

// The window's member that holds the control, one alternative a type.
using ControlMember =
    std::variant<TDriveList* TMainForm::*, TFolderList* TMainForm::*, TFileList* TMainForm::*, QFrame* TMainForm::*,
                 QLabel* TMainForm::*, QLineEdit* TMainForm::*, TFieldEdit* TMainForm::*, QPushButton* TMainForm::*>;

struct ControlDesign {
    ControlMember member;
    const char* name;
    ControlKind kind;
    int left, top, width, height;
    // A label's or a button's text; for a list, a box, the frame or the
    // logo, the name a screen reader gives it.
    const char* caption;
};

struct FormDesign {
    int clientWidth, clientHeight;
    int fontHeight;      // the character height, in pixels
    int listRowHeight;   // of the folder and file lists
    int maxTypedLength;  // what the user may type into each edit box
    // In the order they are made, which is the order they are drawn in.
    std::array<ControlDesign, 28> controls;
};

// Whether each control's member is of the type its kind is made as.
constexpr bool MembersFitKinds(const FormDesign& design)
{
    for (const ControlDesign& control : design.controls) {
        std::size_t index = 0;
        switch (control.kind) {
        case ControlKind::DriveList: index = 0; break;
        case ControlKind::FolderList: index = 1; break;
        case ControlKind::FileList: index = 2; break;
        case ControlKind::Bevel: index = 3; break;
        case ControlKind::Label:
        case ControlKind::Image: index = 4; break;
        case ControlKind::ValueBox: index = 5; break;
        case ControlKind::FieldEdit: index = 6; break;
        case ControlKind::Button: index = 7; break;
        }
        if (control.member.index() != index)
            return false;
    }
    return true;
}
