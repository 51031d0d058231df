#pragma once

#include "diagram.h"

#include <QString>

#include <filesystem>

namespace vexa {

// The file dialog's choices for an export, in the prompts' "Name (*.ext)|*.ext" form.
inline constexpr const char* kExportFilter = "SVG image (*.svg)|*.svg|PDF document (*.pdf)|*.pdf";
// The zooms an export accepts, in percent.
inline constexpr int kMinExportZoom = 10;
inline constexpr int kMaxExportZoom = 1000;
inline constexpr bool ExportZoomAllowed(int zoom) {
    return zoom >= kMinExportZoom && zoom <= kMaxExportZoom;
}

// Writes `page` at `zoom` as a picture a document can take: ".svg" (text stays text) or ".pdf"
// (one page just the size of the drawing), the extension in any letter case. The page is drawn
// by the same code that shows it on screen, and keeps its own zoom. The file is written beside
// and renamed into place, so a failed export leaves an old file as it was. False with `problem`
// set when the extension or the zoom is refused or the file cannot be written.
bool ExportPage(TatDiagram& page, const std::filesystem::path& file, int zoom, bool symbolSwitch,
                QString* problem);

} // namespace vexa
