#pragma once

#include "catalog.h"
#include "page_editor.h"

#include <string>

namespace vexa {

// What a click on a library tree entry does, apart from the widget: the entry's help line for
// the output pane (empty when it has none), and, on the active page while no simulation runs,
// the repeated insertion of the block class "T" + entry text. A group entry or an entry that
// names no class starts nothing.
struct LibraryClick {
    std::string help;
    bool inserting = false;
};
LibraryClick ClickLibraryEntry(const Catalog& catalog, const std::string& entryText,
                               PageEditor* activePage, bool simulationRunning);

// The picture of a tree entry: key "ICON" of its help section, 0 when absent.
int LibraryEntryPicture(const Catalog& catalog, const std::string& entryText);

} // namespace vexa
