#pragma once

#include "address_blocks.h"
#include "clock.h"
#include "controller_twin.h"
#include "diagram.h"
#include "process_image.h"
#include "text_grid.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexa {

class OscilloscopeBuffers;
class TOscPen;

inline constexpr const char* kSimulationErrorMessage = "Simulation error and will be stop!";
inline constexpr const char* kApplicationErrorMessage = "Application error!";

inline constexpr std::uint32_t kLinkGreen = 0x008000;
inline constexpr std::uint32_t kLinkBlack = 0x000000;

// Starts and stops a simulation and runs the function pages on their events. Each page is
// compiled at start into a schedule: its blocks in execution order, each with the pin copies
// along its outgoing links, so a scan never searches the link list. A stateless block whose
// inputs no copy changed since it last ran is not run again: it would write what it holds. Beside
// each block with a routine in the controller library that routine runs too, and where the
// controller's value parts from the simulation's the engine says so (`OnDivergence`, or `OnNote`
// for rounding).
class ScanEngine {
public:
    // The clock is the one the blocks' timers read.
    ScanEngine(ProcessImage& memory, const Clock& clock);

    // The function pages in tab order; they must stay alive while the engine uses them.
    void SetPages(std::vector<TatDiagram*> pages);
    const std::vector<TatDiagram*>& Pages() const { return pages_; }
    void SetActivePage(std::size_t index) { activePage_ = index; }
    std::size_t ActivePage() const { return activePage_; }
    // Optional parts cleared at start and stop: the symbol table's value column and the
    // oscilloscope's sample buffers.
    void SetSymbolTable(TextGrid* symbols) { symbols_ = symbols; }
    void SetOscilloscope(OscilloscopeBuffers* oscilloscope) { oscilloscope_ = oscilloscope; }
    TextGrid* SymbolTable() const { return symbols_; }
    OscilloscopeBuffers* Oscilloscope() const { return oscilloscope_; }
    const ProcessImage& Memory() const { return memory_; }

    bool SimulationRunning() const { return running_; }

    int Progress() const { return progress_; }
    // How many page scans ran since the program started.
    std::uint64_t ScanCount() const { return scanCount_; }

    // Checks the addresses, then resets every block, clears memory and runs the start-up
    // functions. Returns false when the check refused the start or an error stopped it.
    bool StartSimulation();
    void StopSimulation();
    void ToggleSimulation();
    // One tick of a scan timer: every page of that event, in tab order. A page whose structure
    // changed since its schedule was compiled is compiled again first.
    void RunEvent(int event);
    // The pen blocks a sampling tick reads: pages in tab order, each page's pens in block order;
    // none while stopped. They are found when a page is compiled; a page edited since is looked
    // through again, so a deleted pen is never read.
    const std::vector<const TOscPen*>& Pens();
    // An error outside the scans (a tick's own work) stops the simulation as a scan's error does:
    // the simulation stops, then OnError tells the handler's message and the error.
    void HandleError(const std::string& error);

    // The start check refused: the message to show and the page to bring to the front.
    // A start refused by the address check, or an edit while running (an undo, a paste) that put
    // in an address the check refuses: that stops the run.
    std::function<void(const AddressCheck& check)> OnAddressRefused;
    // An error stopped the simulation: the handler's message, then the error's own text.
    std::function<void(const std::string& message, const std::string& error)> OnError;
    std::function<void()> OnStarted;
    std::function<void()> OnStopped;
    // A page was scanned and needs repainting.
    std::function<void(TatDiagram& page)> OnPageScanned;
    // A block's value on the controller parted from the simulation's, the first time in this
    // run; the block's ControllerDifference tells it too.
    std::function<void(const Divergence& divergence)> OnDivergence;
    // A real on the controller parted from the simulation's only by single-precision rounding:
    // told once per block when the run stops, with the largest difference seen.
    std::function<void(const Divergence& note)> OnNote;

private:
    static void JoinRun(TatDiagram& page);
    bool RecompileChecked(std::size_t pageIndex);
    // While the run goes on only the scan colours links, so a link is written when its look
    // changes: not touching 2,000 links a scan keeps the scan in the cache.
    enum class LinkLook : std::uint8_t { Unknown, Number, Off, On };
    // A link drawn from an output pin is coloured along with its copy: the pin keeps its value
    // for the rest of the scan, and it is at hand.
    struct Copy {
        const TLinkPoint* from;
        TLinkPoint* to;
        TCustomDiagramBlock* destination;
        TDiagramSideLine* link; // coloured here, or null
        std::uint32_t destinationStep = 0;
        LinkLook shown = LinkLook::Unknown;
        // Nothing but this copy changes the pin it writes and the enable it sets: while the
        // value and the enable are those it last wrote, the copy is left out.
        bool mine = false;
        bool lastEnables = false;
        bool copied = false;
        PinValue last{};
    };
    struct Step {
        TCustomDiagramBlock* block;
        std::uint32_t firstCopy;
        std::uint32_t copyCount;
        std::uint32_t twin;
        // A stateless block: while nothing it reads changed since it last ran (no copy changed
        // one of its pins or its enable), running it again would change nothing.
        bool skipsWhenSteady;
    };
    // A link coloured when the scan ends: its source pin may still change after a copy.
    struct ColouredLink {
        TDiagramSideLine* link;
        const TLinkPoint* source;
        LinkLook shown;
    };
    struct Schedule {
        TatDiagram* page;
        std::uint64_t revision;
        std::vector<Step> steps;
        std::vector<Copy> copies;
        std::vector<ColouredLink> links;
        // Per step: an input pin or the enable changed since the block last ran.
        std::vector<std::uint8_t> inputsChanged;
        ControllerTwin::Plan twin;
        // The page's pens as of pensRevision: an edit between two scans of a timed page may
        // have freed a pen before the page is compiled again.
        std::vector<const TOscPen*> pens;
        std::uint64_t pensRevision;
    };

    void RunStartupFunctions();
    void CompileSchedules();
    void CompileAtNextScan();
    static constexpr std::uint64_t kNeverCompiled = ~std::uint64_t{0};
    Schedule Compile(TatDiagram& page);
    // Which steps and copies a scan may leave out while nothing they read changed.
    static void FindSteadySkips(Schedule& schedule);
    void Scan(Schedule& schedule);
    static void Show(TDiagramSideLine& link, LinkLook& shown, const PinValue& value);
    void AdvanceProgress(std::size_t pageIndex);

    ProcessImage& memory_;
    const Clock& clock_;
    ControllerTwin twin_;
    std::vector<TatDiagram*> pages_;
    std::vector<Schedule> schedules_;
    // Every schedule's pens in page order; stale once a schedule or its pens were made anew.
    std::vector<const TOscPen*> pens_;
    bool pensStale_ = true;
    TextGrid* symbols_ = nullptr;
    OscilloscopeBuffers* oscilloscope_ = nullptr;
    std::size_t activePage_ = 0;
    bool running_ = false;
    int progress_ = 0;
    std::uint64_t scanCount_ = 0;
};

} // namespace vexa
