/*
 * Turns a project's pages and hardware table into C source lines. GenerateProgram settles each
 * page's execution order and checks the addresses. Only when that check passes does it append, in
 * order, the includes, the block variables, one FC_ routine per page, the four event routines and
 * main; on refusal the lines stay empty. Variables also records the sorted library identifiers for
 * the build. HardwareTableDamage and HardwareCellNumber vet the table cells that Main copies into
 * the C as they stand, and ProgramFileBytes encodes the lines for the file.
 */
#include "program_source.h"

#include "address_blocks.h"
#include "execution_order.h"
#include "function_emitter.h"
#include "hardware_catalog.h"
#include "osc_pen.h"
#include "text_file.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>
#include <utility>

namespace vexa {

namespace {

struct EventRoutine {
    int event;
    const char* comment;
    const char* head;
};

// Each routine's body calls FC_ for every page whose FCTypes equals its event, in page order; a
// page whose type matches none of these four events gets its routine but is never called.
constexpr EventRoutine kEventRoutines[] = {
    {FreeCycle, "//-------------Free cycle-------------", "void FreeCycle(void)"},
    {StartUp, "//-------------Int_OnStart-------------", "void Int_OnStart(void)"},
    {Every100ms, "//-------------Int_T100ms-------------", "void Int_T100ms(void)"},
    {Every1s, "//-------------Int_T1s-------------", "void Int_T1s(void)"},
};

void Variables(const std::vector<TatDiagram*>& pages, ProgramSource& source) {
    std::set<std::string> identifiers;
    source.lines.push_back("//--------Create all variable----------");
    for (const TatDiagram* page : pages) {
        for (std::size_t i = 0; i < page->BlockCount(); ++i) {
            const TCustomDiagramBlock& block = page->Block(i);
            // Oscilloscope pens get no variable; every other block gets an xdata structure named
            // after the block, and the set both removes duplicate identifiers and sorts them.
            if (dynamic_cast<const TOscPen*>(&block) == nullptr) {
                const std::string identifier = ControlIdentifier(block);
                source.lines.push_back("xdata struct s" + identifier + " " + block.Name + ";");
                identifiers.insert(identifier);
            }
        }
    }
    source.lines.push_back("//**************************************");
    source.lines.push_back(" ");
    source.identifiers.assign(identifiers.begin(), identifiers.end());
}

void Functions(const std::vector<TatDiagram*>& pages, std::vector<std::string>& lines) {
    lines.push_back("//--------Create all function----------");
    for (const TatDiagram* page : pages) {
        lines.push_back("//***** Task " + page->FCName() + "*****");
        lines.push_back("void FC_" + page->FCName() + "(void)");
        lines.push_back("{");
        for (std::string& line : EmitFunctionBody(*page)) {
            lines.push_back(std::move(line));
        }
        lines.push_back("}");
        lines.push_back(" ");
    }
    lines.push_back("//***********End all Task***************");
    lines.push_back(" ");
}

void Events(const std::vector<TatDiagram*>& pages, std::vector<std::string>& lines) {
    for (const EventRoutine& routine : kEventRoutines) {
        lines.push_back(routine.comment);
        lines.push_back(routine.head);
        lines.push_back("{");
        for (const TatDiagram* page : pages) {
            if (page->FCTypes() == routine.event) {
                lines.push_back("    FC_" + page->FCName() + "();");
            }
        }
        lines.push_back("}");
        lines.push_back(" ");
    }
}

// The module address of IO_Read and IO_Write is the row of the hardware table.
void Main(const TextGrid& hardware, std::vector<std::string>& lines) {
    // This line holds Cyrillic text, which ProgramFileBytes writes as Windows-1251 bytes.
    lines.push_back("//-------Функцию main------");
    lines.push_back("void main(void)");
    lines.push_back("{");
    lines.push_back("\tinitialize_system();");
    lines.push_back("\tInt_OnStart(); \t\t// OnStartUp function");
    lines.push_back("\twhile(1)");
    lines.push_back("\t{");
    lines.push_back(
        "            // *******IO_Read(mAddr, sAddr, Len)   Read from input module*******");
    auto modules = [&](int column, const char* routine) {
        for (int row = 1; row < hardware.RowCount(); ++row) {
            const std::string& area = hardware.Cell(column, row);
            if (!area.empty()) {
                lines.push_back(std::string("\t\t") + routine + "(" + std::to_string(row) + ", " +
                                area + ", " + hardware.Cell(HardwareColumn::Length, row) + ");");
            }
        }
    };
    // On each pass of the loop, inputs are read before FreeCycle runs and outputs are written
    // after it.
    modules(HardwareColumn::InputArea, "IO_Read");
    lines.push_back(" \t\tFreeCycle();\t// Free cycle function");
    lines.push_back(
        "\t      // *******IO_Write(mAddr, sAddr, Len);  Write to output module*******");
    modules(HardwareColumn::OutputArea, "IO_Write");
    lines.push_back("\t}");
    lines.push_back("}");
}

struct AreaColumn {
    int column;
    const char* heading;
};

constexpr AreaColumn kAreaColumns[] = {
    {HardwareColumn::InputArea, "I area"},
    {HardwareColumn::OutputArea, "Q area"},
};

// The controller's transfers take byte counts; a module with more than 255 bytes is none.
constexpr int kMostModuleBytes = 255;

} // namespace

// Only the digits the configurator writes: a sign, a space or a leading zero (which C reads as
// octal) would give the C another number than the one checked.
std::optional<int> HardwareCellNumber(const std::string& text) {
    // Nine digits at most keeps the value within int (999,999,999 is below 2^31-1). After these
    // checks from_chars cannot fail, so its result is not checked. "0" alone is accepted; "07" is
    // refused.
    constexpr std::size_t kMostDigits = 9;
    if (text.empty() || text.size() > kMostDigits || (text.size() > 1 && text.front() == '0') ||
        !std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; })) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The configurator's analogue windows of the last slots lie beyond the process image, and the
// controller's transfers skip whatever does not fit; so a start it writes is valid here, and
// only what it never writes is damage.
std::vector<std::string> HardwareTableDamage(const TextGrid& hardware) {
    std::vector<std::string> damage;
    const int highestStart = HighestAreaStart();
    for (int row = 1; row < hardware.RowCount(); ++row) {
        const auto problem = [&](int column, const char* heading, const std::string& why) {
            damage.push_back("HW.pdb row " + std::to_string(row) + ", " + heading + " '" +
                             hardware.Cell(column, row) + "': " + why);
        };
        // The Length is checked only for rows with an area, since those are the only rows Main
        // copies.
        bool reachesMain = false;
        for (const AreaColumn& area : kAreaColumns) {
            const std::string& text = hardware.Cell(area.column, row);
            if (text.empty()) {
                continue;
            }
            reachesMain = true;
            const std::optional<int> start = HardwareCellNumber(text);
            // A start written in valid digits is still refused when it is above the catalog's
            // highest area start.
            if (!start || *start > highestStart) {
                problem(area.column, area.heading,
                        "not an area start (0 to " + std::to_string(highestStart) + ")");
            }
        }
        const std::optional<int> length =
            HardwareCellNumber(hardware.Cell(HardwareColumn::Length, row));
        // An empty, zero or too-large Length is damage: "0" and "256" are both refused.
        if (reachesMain && (!length || *length == 0 || *length > kMostModuleBytes)) {
            problem(HardwareColumn::Length, "Length",
                    "not a byte count (1 to " + std::to_string(kMostModuleBytes) + ")");
        }
    }
    return damage;
}

ProgramSource GenerateProgram(const std::vector<TatDiagram*>& pages, const TextGrid& hardware) {
    ProgramSource source;
    for (TatDiagram* page : pages) {
        // The execution order is settled on every page before the address check and before any
        // line is emitted.
        SettleExecutionOrder(*page);
    }
    source.check = CheckAddresses(pages);
    // A refused check returns with no lines and no identifiers; only the check result is filled
    // in.
    if (!source.check.passed) {
        return source;
    }
    source.lines = {"#include <function.h>", "#include <io.h>", ""};
    Variables(pages, source);
    Functions(pages, source.lines);
    Events(pages, source.lines);
    Main(hardware, source.lines);
    return source;
}

std::string ProgramFileBytes(const ProgramSource& source) {
    // The lines are joined with CR LF while still UTF-8, and only then converted to Windows-1251.
    return Utf8ToCp1251(JoinLinesCrLf(source.lines));
}

} // namespace vexa
