#pragma once

#include <QIcon>

namespace vexa {

// The toolbar's pictures, in the toolbar's order. The symbol switch and the simulation button
// have one picture per state.
enum class ToolbarPicture {
    NewProject,
    OpenProject,
    NewFunction,
    AddFunction,
    FunctionProperty,
    DeleteFunction,
    Print,
    Copy,
    Cut,
    Paste,
    Clear,
    SelectAll,
    SendToBack,
    BringToFront,
    Undo,
    Redo,
    ZoomIn,
    ZoomOut,
    SymbolsShown,
    AddressesShown,
    DisplayText,
    Compile,
    Play,
    Stop, // the simulation button while the simulation runs
    Oscilloscope,
    Indicator,
    Exit,
    HardwareConfigurator,
};
inline constexpr int kToolbarPictureCount =
    static_cast<int>(ToolbarPicture::HardwareConfigurator) + 1;

QIcon ToolbarIcon(ToolbarPicture picture);

// The library tree's pictures by the number FB.ini gives in ICON: 0 closed folder, 1 open
// folder, 2 bit logic, 3 integer, 4 real, 5 timers and counters, 6 control, 7 display,
// 8 oscilloscope. Any other number gives picture 0.
inline constexpr int kLibraryPictureCount = 9;
QIcon LibraryPicture(int index);

// The main window's image list as the module tree uses it (the ICON numbers of HW.ini): the
// library's pictures 0 to 8, then 26 a module, 27 a controller, 28 digital inputs, 29 digital
// outputs, 30 analogue inputs, 31 analogue outputs. Any other number gives picture 26.
inline constexpr int kDefaultModulePicture = 26;
QIcon ModulePicture(int index);

// The application's own icon: the theme's, where the program is installed, else the one built in.
QIcon ApplicationIcon();

} // namespace vexa
