// The main window's design, as a form designer would hold it: the client
// area and the font, and for each control its name, place, size and
// caption, all at 120 pixels per inch. The window makes its controls and
// puts each one where its row says.
#pragma once

#include <array>
#include <string_view>

struct ControlDesign {
    std::string_view name;  // the control's object name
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

const FormDesign& MainFormDesign();

// The row of the control of that name.
const ControlDesign& ControlNamed(std::string_view name);
