/*
 * Reads a tree entry's help line and picture number from the catalog section named after the entry
 * plus "_Help", and starts repeated insertion only when a page is active and no simulation runs.
 */
#include "library_click.h"

namespace vexa {

LibraryClick ClickLibraryEntry(const Catalog& catalog, const std::string& entryText,
                               PageEditor* activePage, bool simulationRunning) {
    LibraryClick click;
    click.help = catalog.ReadString(entryText + "_Help", "Var0", "");
    if (activePage != nullptr && !simulationRunning) {
        click.inserting = activePage->StartInsert("T" + entryText, true);
    }
    return click;
}

int LibraryEntryPicture(const Catalog& catalog, const std::string& entryText) {
    return catalog.ReadInteger(entryText + "_Help", "ICON", 0);
}

} // namespace vexa
