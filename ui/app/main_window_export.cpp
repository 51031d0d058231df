// File › Export diagram...: the active page as an SVG or PDF picture.
#include "main_window.h"
#include "page_export.h"

namespace vexa {

// The page at the zoom and with the symbols it shows in the window.
void TFormMain::ExportDiagram() {
    TatDiagram* page = ActiveDiagram();
    if (page == nullptr) {
        return;
    }
    const std::optional<std::filesystem::path> file = prompts_->SaveFile(".svg", kExportFilter);
    if (!file) {
        return;
    }
    QString problem;
    if (!ExportPage(*page, *file, page->Zoom, CurrentProject().SymbolSwitch(), &problem)) {
        prompts_->ShowError(problem.toStdString());
    }
}

} // namespace vexa
