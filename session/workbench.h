#pragma once

#include "block_environment.h"
#include "catalog.h"
#include "panel_model.h"
#include "process_image.h"
#include "text_grid.h"
#include "virtual_time.h"

#include <filesystem>

namespace vexa {

// What the blocks of a running program reach, once for the program: the catalogue beside it, the
// memory, the symbol and hardware tables, the panel and the virtual clock the simulation moves.
// The environment points into it, so it stays where it was made.
struct Workbench {
    explicit Workbench(std::filesystem::path folder)
        : programFolder(std::move(folder)),
          catalog(Catalog::FromFile((programFolder / "FB.ini").string())) {}
    Workbench(const Workbench&) = delete;
    Workbench& operator=(const Workbench&) = delete;

    std::filesystem::path programFolder;
    Catalog catalog;
    ProcessImage memory;
    TextGrid symbols = MakeSymbolTable();
    TextGrid hardware = MakeHardwareTable();
    PanelModel panel;
    VirtualClock clock;
    BlockEnvironment environment{&catalog, &memory, &symbols, &clock, &panel};
};

} // namespace vexa
