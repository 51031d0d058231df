#pragma once

#include "forces.h"
#include "notice.h"
#include "oscilloscope_buffers.h"
#include "pen_trace_record.h"
#include "scan_engine.h"
#include "target.h"
#include "virtual_time.h"

#include <string>

namespace vexa {

// Milliseconds of wall time from an arbitrary start: what a run on screen follows.
class WallClock {
public:
    virtual ~WallClock() = default;
    virtual double NowMs() const = 0;
};

// One simulation, whoever drives it: the scan engine on the virtual clock the blocks read, the
// driver that runs its ticks, the oscilloscope's sample buffers and the record of what the pens
// received. The command-line tool and tests move time themselves (AdvanceTo); the designer
// follows wall time (Wake) and, paused, steps through the free cycle's 10 ms grid. A run stepped
// from its start therefore leaves what the command-line tool leaves after as many milliseconds.
// The engine is wired here alone: whoever shows a run subscribes to its notices.
class SimulationRun {
public:
    static constexpr double kStepMs = 10.0;

    // `memory` and `clock` are the ones the blocks reach; `wall` is needed only by Play, Pause
    // and Wake.
    SimulationRun(ProcessImage& memory, VirtualClock& clock, const WallClock* wall = nullptr);
    SimulationRun(const SimulationRun&) = delete;
    SimulationRun& operator=(const SimulationRun&) = delete;

    ScanEngine& Engine() { return engine_; }
    const ScanEngine& Engine() const { return engine_; }
    VirtualTimeDriver& Driver() { return driver_; }
    SimulationTicks& Ticks() { return driver_.Ticks(); }
    OscilloscopeBuffers& Oscilloscope() { return oscilloscope_; }
    // The pens' rows of the current or last run, for an export as pen trace text.
    const PenTraceRecord& Trace() const { return trace_; }

    const ProcessImage& Memory() const { return memory_; }
    bool Running() const { return engine_.SimulationRunning(); }
    bool Paused() const { return Running() && paused_; }

    // Starts at virtual time 0; false when the start was refused or failed. With a wall clock the
    // run follows it from now on.
    bool Start();
    void Stop();
    // Freezes the run with its values at the wall clock's time; Step or Resume goes on from there.
    void Pause();
    void Resume();
    // Paused: runs up to the next instant of the 10 ms grid with whatever falls due by then.
    void Step();
    // Runs every tick due up to and including `ms` (the command-line tool, tests).
    bool AdvanceTo(double ms) { return driver_.AdvanceTo(ms); }
    bool AdvanceBefore(double ms) { return driver_.AdvanceBefore(ms); }

    // Writes from outside the program, seen by the next scan, running or not: a target's value
    // (a text that does not convert is a Fault), a row of the symbol table's Modify, a panel key
    // held or let go (its input bit).
    // Each is told as WrittenFromOutside or KeyHeld.
    void Write(const Target& target, const std::string& text);
    void Modify(const TextGrid& symbols, int row);
    void HoldKey(const std::string& address, bool held);
    // A person wrote the target's address by other means (a block's double-click or typed value):
    // told as written, with the value it holds now.
    void WroteFromOutside(const Target& target);
    // The instant of the last tick that ran: a write from outside now is first seen by the next.
    double LastTickMs() const { return clock_.Ms(); }

    // Forces: values held on targets while the run goes on, applied after every write, so that
    // neither the program nor a panel key changes them; all end when the run stops. Force is
    // refused (false) while the run is not going; a text that does not convert is a Fault, a
    // constant a TargetError. Release lets go every force on a bit of the target.
    bool Force(const Target& target, const std::string& value);
    bool Release(const Target& target);
    void ReleaseAll();
    const Forces& Forced() const { return forces_; }

    // The run's time since its start: the wall clock's while it follows it, else the virtual one.
    double NowMs() const;
    // Following wall time: runs what it has made due. Returns the milliseconds until the next
    // tick falls due, or a negative number when nothing is to wake for (stopped or paused).
    double Wake();
    // The milliseconds until the next tick falls due, as Wake tells them, without running it.
    double UntilNext() const;

    enum class Change { Started, Stopped, Paused, Resumed };
    Notice<Change> StateChanged;
    // A page was scanned: its values changed.
    Notice<TatDiagram&> Scanned;
    // An address check refused: the start, or an edit while running (which stops the run).
    Notice<const AddressCheck&> Refused;
    // An error stopped the run: the handler's message, then the error's own text.
    Notice<const std::string&, const std::string&> Faulted;
    // The controller's arithmetic parted from the simulation's (once per block and run), or
    // only by single-precision rounding (told when the run stops).
    Notice<const Divergence&> Diverged;
    Notice<const Divergence&> Noted;
    // A sampling tick at the run's instant `ms`: what each pen received.
    Notice<double, const OscilloscopeBuffers::PenSamples&> Sampled;
    // A force was set or released.
    Notice<> ForcesChanged;
    // A write from outside the program as a person gave it: the target and its value text; a
    // panel key's input bit held or let go.
    Notice<const Target&, const std::string&> WrittenFromOutside;
    Notice<const std::string&, bool> KeyHeld;

private:
    bool FollowsWall() const { return wall_ != nullptr && Running() && !paused_; }

    ProcessImage& memory_;
    VirtualClock& clock_;
    ScanEngine engine_;
    VirtualTimeDriver driver_;
    OscilloscopeBuffers oscilloscope_;
    PenTraceRecord trace_;
    Forces forces_;
    const WallClock* wall_;
    double wallStartMs_ = 0.0;    // the wall clock when the run last started or resumed
    double virtualStartMs_ = 0.0; // the virtual time then
    bool paused_ = false;
};

} // namespace vexa
