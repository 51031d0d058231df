#pragma once

#include "block_test_support.h"
#include "element_names.h"
#include "numeric_blocks.h"
#include "project.h"
#include "scripted_prompts.h"
#include "temp_folder.h"

#include <memory>
#include <string>

namespace vexa::test {

// A project with the program's tables and scripted answers.
struct ProjectFixture {
    BlockBench bench;
    TextGrid& symbols = bench.symbols;
    TextGrid hardware = MakeHardwareTable();
    PanelModel panel;
    ScriptedPrompts prompts;
    Project project{bench.environment, symbols, hardware, panel, prompts, VEXA_CATALOG_DIR};
    TempFolder folder;

    void NewFunction(const std::string& name, int event = FreeCycle) {
        prompts.functions.push_back({name, "", event});
        project.NewFunction();
    }

    // Two functions with a block each, a symbol, a module row and a display string.
    void Fill() {
        NewFunction("MAIN");
        auto& in = project.Page(0).AddBlock(std::make_unique<TiIN>(bench.environment));
        in.Name = ElementNamer(project.ElementNamesInUse()).Next("MAIN", in.ClassName());
        in.StrAddress = "IW2";
        NewFunction("lamps", Every1s);
        symbols.SetCell(SymbolColumn::Address, 1, "I0.0");
        symbols.SetCell(SymbolColumn::Symbol, 1, "Пуск");
        hardware.SetCell(HardwareColumn::Module, 2, "DI8-24V");
        panel.SetDisplayStrings({"Hello", "World"});
    }
};

} // namespace vexa::test
