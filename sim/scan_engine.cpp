#include "scan_engine.h"

#include "address_blocks.h"
#include "block_frame.h"
#include "execution_order.h"
#include "oscilloscope_buffers.h"

#include <algorithm>
#include <exception>
#include <unordered_map>
#include <unordered_set>

namespace vexa {

ScanEngine::ScanEngine(ProcessImage& memory, const Clock& clock) : memory_(memory), clock_(clock) {
    twin_.OnDivergence = [this](const Divergence& divergence) {
        if (OnDivergence) {
            OnDivergence(divergence);
        }
    };
    twin_.OnNote = [this](const Divergence& note) {
        if (OnNote) {
            OnNote(note);
        }
    };
}

// A page that joins a running project (a new or added function) joins the run, as the pages
// there at the start did.
void ScanEngine::SetPages(std::vector<TatDiagram*> pages) {
    if (running_) {
        for (TatDiagram* page : pages) {
            if (std::find(pages_.begin(), pages_.end(), page) == pages_.end()) {
                JoinRun(*page);
            }
        }
    }
    pages_ = std::move(pages);
    schedules_.clear();
    pensStale_ = true;
    twin_.KeepOnly(pages_);
}

// Run look, reset blocks and pins, nothing selected or being inserted.
void ScanEngine::JoinRun(TatDiagram& page) {
    page.SetRunMode(1);
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        TCustomDiagramBlock& block = page.Block(i);
        block.Reset();
        block.Selected = false;
        block.ControllerDifference.clear();
    }
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        page.Link(i).Selected = false;
    }
    page.CancelInsert();
}

void ScanEngine::ToggleSimulation() {
    if (running_) {
        StopSimulation();
    } else {
        StartSimulation();
    }
}

bool ScanEngine::StartSimulation() {
    try {
        const AddressCheck check = CheckAddresses(pages_);
        if (!check.passed) {
            activePage_ = check.page;
            if (OnAddressRefused) {
                OnAddressRefused(check);
            }
            return false;
        }
        running_ = true;
        if (oscilloscope_ != nullptr) {
            oscilloscope_->Clear();
        }
        if (OnStarted) {
            OnStarted();
        }
        for (TatDiagram* page : pages_) {
            JoinRun(*page);
        }
        twin_.Clear();
        CompileSchedules();
        RunStartupFunctions();
    } catch (const std::exception& error) {
        HandleError(error.what());
    }
    return running_;
}

void ScanEngine::StopSimulation() {
    if (running_) {
        twin_.ReportNotes(pages_);
    }
    if (symbols_ != nullptr) {
        for (int row = 1; row < symbols_->RowCount(); ++row) {
            symbols_->SetCell(SymbolColumn::Value, row, "");
        }
    }
    if (oscilloscope_ != nullptr) {
        oscilloscope_->Clear();
    }
    progress_ = 0;
    for (TatDiagram* page : pages_) {
        page->SetRunMode(0);
        for (std::size_t i = 0; i < page->BlockCount(); ++i) {
            TCustomDiagramBlock& block = page->Block(i);
            block.ControllerDifference.clear();
            // Selectable again at once, not at the next drawing: a refusal selects its block.
            ApplyRunRestrictions(block);
        }
        for (std::size_t i = 0; i < page->LinkCount(); ++i) {
            TDiagramSideLine& link = page->Link(i);
            link.PenColor = kLinkBlack;
            link.PenWidth = 1;
            link.Restrictions = 0;
        }
        page->CancelInsert();
    }
    running_ = false;
    if (OnStopped) {
        OnStopped();
    }
}

void ScanEngine::RunStartupFunctions() {
    memory_.ClearProcessImage();
    RunEvent(StartUp);
}

void ScanEngine::RunEvent(int event) {
    if (!running_) {
        return;
    }
    try {
        if (schedules_.size() != pages_.size()) {
            CompileAtNextScan();
        }
        for (std::size_t p = 0; p < schedules_.size() && running_; ++p) {
            Schedule& schedule = schedules_[p];
            if (schedule.page->FCTypes() == event) {
                // Edits between two scans (paste, delete, undo) may have freed blocks and pins
                // the schedule points at.
                if (schedule.revision != schedule.page->Revision()) {
                    if (!RecompileChecked(p)) {
                        return;
                    }
                }
                Scan(schedule);
                ++scanCount_;
                AdvanceProgress(p);
            }
        }
    } catch (const std::exception& error) {
        HandleError(error.what());
    }
}

// The run never executes an address its start would have refused: such an edit stops it.
bool ScanEngine::RecompileChecked(std::size_t pageIndex) {
    Schedule& schedule = schedules_[pageIndex];
    const AddressCheck check = ProbeAddresses(*schedule.page, pageIndex);
    if (!check.passed) {
        activePage_ = pageIndex;
        StopSimulation();
        if (OnAddressRefused) {
            OnAddressRefused(check);
        }
        return false;
    }
    schedule = Compile(*schedule.page);
    pensStale_ = true;
    return true;
}

void ScanEngine::AdvanceProgress(std::size_t pageIndex) {
    if (pageIndex == activePage_) {
        progress_ = progress_ < 100 ? progress_ + 10 : 0;
    }
}

void ScanEngine::HandleError(const std::string& error) {
    const bool wasRunning = running_;
    StopSimulation();
    if (OnError) {
        OnError(wasRunning ? kSimulationErrorMessage : kApplicationErrorMessage, error);
    }
}

// Pages came or went while running: each page is compiled at its next scan, and checked as a
// start checks it, since an edit or an undo on it may have come with the change.
void ScanEngine::CompileAtNextScan() {
    schedules_.clear();
    pensStale_ = true;
    for (TatDiagram* page : pages_) {
        Schedule schedule{};
        schedule.page = page;
        schedule.revision = kNeverCompiled;
        schedule.pens = PenBlocks(*page);
        schedule.pensRevision = page->Revision();
        schedules_.push_back(std::move(schedule));
    }
}

void ScanEngine::CompileSchedules() {
    schedules_.clear();
    pensStale_ = true;
    for (TatDiagram* page : pages_) {
        schedules_.push_back(Compile(*page));
    }
}

const std::vector<const TOscPen*>& ScanEngine::Pens() {
    if (!running_) {
        pens_.clear();
        pensStale_ = true;
        return pens_;
    }
    try {
        if (schedules_.size() != pages_.size()) {
            CompileAtNextScan();
        }
    } catch (const std::exception& error) {
        HandleError(error.what());
    }
    for (Schedule& schedule : schedules_) {
        if (schedule.pensRevision != schedule.page->Revision()) {
            schedule.pens = PenBlocks(*schedule.page);
            schedule.pensRevision = schedule.page->Revision();
            pensStale_ = true;
        }
    }
    if (pensStale_) {
        pens_.clear();
        for (const Schedule& schedule : schedules_) {
            pens_.insert(pens_.end(), schedule.pens.begin(), schedule.pens.end());
        }
        pensStale_ = false;
    }
    return pens_;
}

// The order is settled first, as a drawing of the page settles it, so that a page loaded with
// stale or duplicate tags runs in the order the user sees, every block once.
ScanEngine::Schedule ScanEngine::Compile(TatDiagram& page) {
    SettleExecutionOrder(page);
    Schedule schedule{&page, page.Revision(), {}, {}, {}, {}, {}, PenBlocks(page), page.Revision()};

    // Outgoing pairs of every block, in link-list order. A link counts for each of its ends that
    // sits on an output pin, so one drawn from an input to an output works like the others.
    std::unordered_map<const TCustomDiagramBlock*, std::vector<Copy>> outgoing;
    for (std::size_t i = 0; i < page.LinkCount(); ++i) {
        TDiagramSideLine& link = page.Link(i);
        TLinkPoint* source = link.EndPin(LinkSide::Source);
        TLinkPoint* target = link.EndPin(LinkSide::Target);
        if (source == nullptr || target == nullptr) {
            continue;
        }
        if (source->IsOutput()) {
            outgoing[link.Source().Anchor].push_back(
                {.from = source, .to = target, .destination = link.Target().Anchor, .link = &link});
        } else {
            schedule.links.push_back({&link, source, LinkLook::Unknown});
        }
        if (target->IsOutput()) {
            outgoing[link.Target().Anchor].push_back({.from = target,
                                                      .to = source,
                                                      .destination = link.Source().Anchor,
                                                      .link = nullptr});
        }
    }

    std::vector<TCustomDiagramBlock*> order;
    for (std::size_t i = 0; i < page.BlockCount(); ++i) {
        order.push_back(&page.Block(i));
    }
    std::stable_sort(order.begin(), order.end(),
                     [](const auto* a, const auto* b) { return a->Tag < b->Tag; });
    for (TCustomDiagramBlock* block : order) {
        const auto found = outgoing.find(block);
        const auto first = static_cast<std::uint32_t>(schedule.copies.size());
        if (found != outgoing.end()) {
            schedule.copies.insert(schedule.copies.end(), found->second.begin(),
                                   found->second.end());
        }
        schedule.steps.push_back({block, first,
                                  static_cast<std::uint32_t>(schedule.copies.size()) - first,
                                  ControllerTwin::kNone, false});
    }
    FindSteadySkips(schedule);

    // An output pin that a copy writes (a link between two outputs) may change after its own
    // copies: its links are coloured when the scan ends.
    std::unordered_set<const TLinkPoint*> written;
    for (const Copy& copy : schedule.copies) {
        written.insert(copy.to);
    }
    for (Copy& copy : schedule.copies) {
        if (copy.link != nullptr && written.contains(copy.from)) {
            schedule.links.push_back({copy.link, copy.from, LinkLook::Unknown});
            copy.link = nullptr;
        }
    }

    std::vector<FeedingLink> feeding;
    for (const Step& step : schedule.steps) {
        for (std::uint32_t c = step.firstCopy; c < step.firstCopy + step.copyCount; ++c) {
            feeding.push_back({schedule.copies[c].from, step.block, schedule.copies[c].to});
        }
    }
    schedule.twin = twin_.Compile(page, order, feeding);
    for (std::size_t s = 0; s < schedule.steps.size(); ++s) {
        schedule.steps[s].twin = schedule.twin.EntryOf(s);
    }
    return schedule;
}

// Where each copy lands, so that a copy that changes what a block reads marks that block's step,
// and which copies may be left out while they would write what they last wrote: those that alone
// write their pin, into a stateless block (which writes none of its inputs). A copy onto an output
// pin, and one into a block whose enable several blocks set while one of them may pass a false
// one (its EN is on), are made at every scan.
void ScanEngine::FindSteadySkips(Schedule& schedule) {
    std::unordered_map<const TCustomDiagramBlock*, std::uint32_t> stepOf;
    for (std::size_t s = 0; s < schedule.steps.size(); ++s) {
        stepOf.emplace(schedule.steps[s].block, static_cast<std::uint32_t>(s));
        schedule.steps[s].skipsWhenSteady = schedule.steps[s].block->Stateless();
    }
    struct Writers {
        const TCustomDiagramBlock* last = nullptr;
        bool several = false;
        bool enable = false; // one of them has EN on
    };
    std::unordered_map<const TLinkPoint*, int> pinWriters;
    std::unordered_map<const TCustomDiagramBlock*, Writers> enableWriters;
    for (const Step& step : schedule.steps) {
        for (std::uint32_t c = step.firstCopy; c < step.firstCopy + step.copyCount; ++c) {
            Copy& copy = schedule.copies[c];
            copy.destinationStep = stepOf.at(copy.destination);
            ++pinWriters[copy.to];
            Writers& writers = enableWriters[copy.destination];
            writers.several =
                writers.several || (writers.last != nullptr && writers.last != step.block);
            writers.last = step.block;
            writers.enable = writers.enable || step.block->EN();
        }
    }
    for (Copy& copy : schedule.copies) {
        const Writers& writers = enableWriters.at(copy.destination);
        copy.mine = copy.destination->Stateless() && copy.to->IsInput() &&
                    pinWriters.at(copy.to) == 1 && !(writers.several && writers.enable);
    }
    // The first scan runs every block.
    schedule.inputsChanged.assign(schedule.steps.size(), 1);
}

void ScanEngine::Show(TDiagramSideLine& link, LinkLook& shown, const PinValue& value) {
    const LinkLook look = !value.IsBoolean()     ? LinkLook::Number
                          : value.BooleanValue() ? LinkLook::On
                                                 : LinkLook::Off;
    if (look == shown) {
        return;
    }
    shown = look;
    link.PenColor = look == LinkLook::On ? kLinkGreen : kLinkBlack;
    link.PenWidth = look == LinkLook::Number ? 1 : 2;
    link.Restrictions = crNoResize | crNoRotation | crNoSelect;
}

void ScanEngine::Scan(Schedule& schedule) {
    Copy* copies = schedule.copies.data();
    std::uint8_t* inputsChanged = schedule.inputsChanged.data();
    twin_.SetTime(clock_.NowDays());
    const std::size_t steps = schedule.steps.size();
    for (std::size_t s = 0; s < steps; ++s) {
        const Step& step = schedule.steps[s];
        TCustomDiagramBlock& block = *step.block;
        const bool steady = inputsChanged[s] == 0 && step.skipsWhenSteady;
        if (!steady) {
            inputsChanged[s] = 0;
            block.Execute();
        }
        if (step.twin != ControllerTwin::kNone) {
            twin_.Run(schedule.twin, step.twin, steady);
        }
        if (step.copyCount == 0) {
            continue;
        }
        // A block with EN on passes its last pin (ENO) on as the enable of what it feeds.
        const auto pins = block.Pins();
        const bool enables = !block.EN() || pins.empty() || pins.back().AnchorValue.IsTrue();
        Copy* const end = copies + step.firstCopy + step.copyCount;
        for (Copy* copy = copies + step.firstCopy; copy != end; ++copy) {
            // A block left out wrote nothing new.
            if (copy->mine && copy->copied &&
                (steady ||
                 (copy->lastEnables == enables && copy->last.SameBits(copy->from->AnchorValue)))) {
                continue;
            }
            const PinValue& value = copy->from->AnchorValue;
            copy->copied = true;
            copy->last = value;
            copy->lastEnables = enables;
            if (!copy->to->AnchorValue.SameBits(value) ||
                copy->destination->InputEnabled != enables) {
                copy->to->AnchorValue = value;
                copy->destination->InputEnabled = enables;
                inputsChanged[copy->destinationStep] = 1;
            }
            if (copy->link != nullptr) {
                Show(*copy->link, copy->shown, value);
            }
        }
    }
    for (ColouredLink& coloured : schedule.links) {
        Show(*coloured.link, coloured.shown, coloured.source->AnchorValue);
    }
    if (OnPageScanned) {
        OnPageScanned(*schedule.page);
    }
}

} // namespace vexa
