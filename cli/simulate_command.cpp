/*
 * Runs a project in virtual time for the simulate command. ParseOptions opens the project and
 * checks every option against its symbols and memory before anything runs, so a bad option is
 * refused with nothing simulated. SimulateCommand then starts the run and walks a sorted set of
 * instants at which releases, sets, forces and samples fall, advancing the run to each. At the end
 * it prints the watches, dumps and panel. Run events arrive through subscriptions: a refusal or
 * fault is kept for printing, divergence notes go to stderr and pen samples to the trace file,
 * which finish closes on every exit after the options are read.
 */
#include "commands.h"
#include "number_format.h"
#include "oscilloscope_buffers.h"
#include "pen_trace.h"
#include "simulation_run.h"
#include "target.h"
#include "text.h"
#include "text_file.h"
#include "tool_session.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <set>
#include <stdexcept>

namespace vexa::cli {

namespace {

// What happens to a target at an instant; at the same instant releases come first, then writes,
// then forces, each kind in the order given.
struct Write {
    // The kinds' values also index kOptions in ParseWrite: Release 0, Set 1, Force 2.
    enum Kind { Release, Set, Force };
    Kind kind = Set;
    Target target;
    std::string value;
    // The instant of the write in ms of virtual time; 0 when no @MS was given.
    double atMs = 0;
};

struct Options {
    double ms = 1000;
    // 0 means no sampling.
    double sampleMs = 0;
    std::vector<Write> writes;
    std::vector<Target> watches;
    std::vector<Area> dumps;
    bool lcd = false;
    PenTrace trace;
};

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The project could not be read; the reasons are printed already.
struct UnreadableProject {};

// Accepts a plain non-negative number, such as '250' or '2.5e3'. '12ms', '-1', 'inf', 'nan' and ''
// are refused with the option's name in the message.
double Milliseconds(const std::string& text, const char* option) {
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) ||
        value < 0) {
        throw UsageError(std::string(option) + " needs a number of milliseconds, not '" + text +
                         "'");
    }
    // Virtual time still costs a scan every tick: a typing slip of a few digits would run for
    // ever.
    if (value > kMaxSimulateMs) {
        throw UsageError(std::string(option) + " takes at most " + FormatGeneral(kMaxSimulateMs) +
                         " milliseconds, not '" + text + "'");
    }
    return value;
}

// Turns the target parser's error into a usage error, so the command refuses it with exit 1.
Target ParseOption(const std::string& text, const DesignerSession& session) {
    try {
        return ParseTarget(text, session.Bench().symbols, session.Bench().memory);
    } catch (const TargetError& error) {
        throw UsageError(error.what());
    }
}

// Everything about a write is known before the run: a value that does not read as its type or
// an instant the run never reaches is refused, not found out (or silently skipped) later.
Write ParseWrite(Write::Kind kind, const std::string& value, const DesignerSession& session,
                 double runMs) {
    static const char* const kOptions[] = {"--release", "--set", "--force"};
    const std::string option = kOptions[kind];
    const std::string form = kind == Write::Release ? "ADDR[:TYPE]@MS" : "ADDR[:TYPE]=VALUE[@MS]";
    // The last @ marks the instant, so an earlier '@' stays in the value. For a release, the
    // target ends at that @.
    const auto at = value.rfind('@');
    const auto equals = kind == Write::Release ? at : value.find('=');
    if (equals == std::string::npos) {
        throw UsageError(option + " takes " + form + ", not '" + value + "'");
    }
    Write write;
    write.kind = kind;
    write.target = ParseOption(value.substr(0, equals), session);
    write.value = kind == Write::Release ? "" : value.substr(equals + 1);
    // An @ before the '=' belongs to the target and sets no instant. For 'X=1@250', equals is 1
    // and at is 3, so atMs is 250 and the value '1@250' is cut to at − equals − 1 = 1 character,
    // '1'.
    if (at != std::string::npos && at >= equals) {
        write.atMs = Milliseconds(value.substr(at + 1), (option + " ...@").c_str());
        if (kind != Write::Release) {
            write.value.resize(at - equals - 1);
        }
    }
    // runMs comes from --ms, which is read before any write. A write exactly at the end is
    // accepted and lands before that instant's ticks.
    if (write.atMs > runMs) {
        throw UsageError(option + " " + value + ": the run ends at " + FormatGeneral(runMs) +
                         " ms (--ms), before " + FormatGeneral(write.atMs) + " ms");
    }
    // Sets may go to any target, but releases and forces refuse one that TargetReach rejects.
    if (kind != Write::Set && !TargetReach(write.target)) {
        throw UsageError(option + " " + value + ": '" + write.target.given +
                         "' is not an address: only an address can be forced");
    }
    if (kind == Write::Release) {
        return write;
    }
    // The value is tried against the memory now, so a write that would fail at its instant is
    // refused before the run.
    if (const auto problem = WriteProblem(session.Bench().memory, write.target, write.value)) {
        throw UsageError(option + " " + value + ": " + *problem);
    }
    return write;
}

Area ParseDump(const std::string& value) {
    const std::string area = ToUpperAscii(value);
    if (area != "I" && area != "Q" && area != "M") {
        throw UsageError("--dump takes I, Q or M, not '" + value + "'");
    }
    // Lowercase is accepted: 'q' dumps Q.
    return area == "I" ? Area::I : area == "Q" ? Area::Q : Area::M;
}

std::string TraceError(const std::string& file, int error) {
    return "cannot write the trace to '" + file + "': " + std::strerror(error);
}

Options ParseOptions(const SimulateArguments& arguments, HeadlessSession& tool) {
    const DesignerSession& session = tool.session;
    if (!OpenProject(tool, arguments.project)) {
        throw UnreadableProject{};
    }
    Options options;
    // --ms is read before the writes, since each write's instant is checked against it.
    if (arguments.ms) {
        options.ms = Milliseconds(*arguments.ms, "--ms");
    }
    if (arguments.sample) {
        options.sampleMs = Milliseconds(*arguments.sample, "--sample");
        if (options.sampleMs < 1) {
            throw UsageError("--sample needs at least 1 millisecond");
        }
    }
    for (const std::string& value : arguments.watches) {
        options.watches.push_back(ParseOption(value, session));
    }
    for (const std::string& value : arguments.dumps) {
        options.dumps.push_back(ParseDump(value));
    }
    // Releases, then sets, then forces are collected in this order. The run applies the list in
    // order, so at any instant they keep that sequence.
    for (const auto& [kind, values] :
         {std::pair{Write::Release, &arguments.releases}, std::pair{Write::Set, &arguments.sets},
          std::pair{Write::Force, &arguments.forces}}) {
        for (const std::string& value : *values) {
            options.writes.push_back(ParseWrite(kind, value, session, options.ms));
        }
    }
    options.lcd = arguments.lcd;
    // Opened last, so that a refused command line leaves an existing file as it was.
    if (arguments.trace && !options.trace.Open(*arguments.trace)) {
        throw UsageError(TraceError(*arguments.trace, errno));
    }
    return options;
}

void PrintDump(const ProcessImage& memory, Area area) {
    static const char* const kLetters[] = {"I", "Q", "M"};
    std::string line = std::string(kLetters[static_cast<int>(area)]) + ":";
    // Room for ' FF' and its terminating zero.
    char hex[4];
    for (std::uint8_t byte : memory.Bytes(area)) {
        std::snprintf(hex, sizeof hex, " %02X", byte);
        line += hex;
    }
    std::printf("%s\n", line.c_str());
}

void PrintLcd(const PanelModel& panel) {
    for (int line = 0; line < PanelModel::kLineCount; ++line) {
        std::string shown = panel.ShownLine(line);
        // Each line is padded or cut to the panel width, and the bars show where trailing spaces
        // end.
        shown.resize(PanelModel::kLineWidth, ' ');
        std::printf("LCD%d|%s|\n", line, Cp1251ToUtf8(shown).c_str());
    }
}

} // namespace

int SimulateCommand(const SimulateArguments& arguments) {
    HeadlessSession tool(ProgramFolder());
    DesignerSession& session = tool.session;
    Options options;
    try {
        options = ParseOptions(arguments, tool);
    } catch (const UsageError& error) {
        std::fprintf(stderr, "vexaplc-cli simulate: %s\n", error.what());
        return kExitRefused;
    } catch (const UnreadableProject&) {
        return kExitUnreadable;
    }

    SimulationRun& run = session.Run();
    std::string refused;
    std::vector<std::string> fault;
    // The subscriptions stay in this array for the whole command, so every event of the run
    // reaches these handlers.
    const Subscription subscriptions[] = {
        run.Refused.Subscribe([&](const AddressCheck& check) { refused = check.message; }),
        run.Faulted.Subscribe([&](const std::string& message, const std::string& error) {
            fault = {message, error};
        }),
        // The controller computes in 32 bits and single precision: say where it parts from us.
        run.Diverged.Subscribe([](const Divergence& divergence) {
            std::fprintf(stderr, "%s\n", DivergenceWarning(divergence).c_str());
        }),
        run.Noted.Subscribe([](const Divergence& note) {
            std::fprintf(stderr, "%s\n", RoundingNote(note).c_str());
        }),
        run.Sampled.Subscribe([&](double ms, const OscilloscopeBuffers::PenSamples& received) {
            if (options.trace.IsOpen()) {
                options.trace.Write(ms, received);
            }
        })};
    // The rows are written as the run goes: a trace cut short (a full disk) must not pass for
    // the whole one, whatever the run did.
    const auto finish = [&](int code) {
        if (const int error = options.trace.Close(); error != 0) {
            std::fprintf(stderr, "vexaplc-cli simulate: %s\n",
                         TraceError(*arguments.trace, error).c_str());
            return kExitRefused;
        }
        return code;
    };
    // A failed start has either refused on an invalid address or faulted, and the exit code tells
    // which.
    if (!run.Start()) {
        if (!refused.empty()) {
            std::printf("%s\n", refused.c_str());
            return finish(kExitRefused);
        }
        std::printf("%s\n%s\n", fault[0].c_str(), fault[1].c_str());
        return finish(kExitFault);
    }

    // Writes due at an instant come before that instant's ticks; samples follow them. Sample
    // instants are made as the run reaches them: a long run holds billions.
    std::set<double> instants;
    for (const Write& write : options.writes) {
        instants.insert(write.atMs);
    }
    // The end of the run is itself an instant, and the greatest, since writes after it were
    // refused.
    instants.insert(options.ms);
    std::uint64_t sampleNumber = 1;
    const auto nextSample = [&] {
        // Sample k falls at k × interval, not at a running sum, so many small steps do not drift.
        return options.sampleMs > 0 ? static_cast<double>(sampleNumber) * options.sampleMs
                                    : std::numeric_limits<double>::infinity();
    };
    // Each pass takes the earlier of the next sample and the next pending instant. With --ms 1000,
    // --sample 300 and a write at 500, the instants are 300, 500, 600, 900 and 1000. A sample that
    // falls on a pending instant also uses it up, so that instant's writes run there too.
    for (auto pending = instants.begin(); pending != instants.end();) {
        const bool sampled = nextSample() <= *pending;
        const double instant = sampled ? nextSample() : *pending;
        sampleNumber += sampled ? 1 : 0;
        if (instant == *pending) {
            ++pending;
        }
        // Writes at an instant land after the ticks before it and before its own ticks. If the run
        // faulted on the way, they are skipped.
        bool running = run.AdvanceBefore(instant);
        for (const Write& write : options.writes) {
            if (!running || write.atMs != instant) {
                continue;
            }
            switch (write.kind) {
            case Write::Release:
                run.Release(write.target);
                break;
            case Write::Set:
                run.Write(write.target, write.value);
                break;
            case Write::Force:
                run.Force(write.target, write.value);
                break;
            }
        }
        running = running && run.AdvanceTo(instant);
        if (!running) {
            std::printf("%s\n%s\n", fault[0].c_str(), fault[1].c_str());
            return finish(kExitFault);
        }
        // Each sampled line is printed after the instant's ticks, with the watches in the order
        // given.
        if (sampled) {
            std::string line = "t=" + FormatGeneral(instant);
            for (const Target& watch : options.watches) {
                line += " " + watch.given + "=" + ReadTarget(session.Bench().memory, watch);
            }
            std::printf("%s\n", line.c_str());
        }
    }
    // After the last instant come the final watch values, then the dumps, then the panel.
    for (const Target& watch : options.watches) {
        std::printf("%s=%s\n", watch.given.c_str(),
                    ReadTarget(session.Bench().memory, watch).c_str());
    }
    for (Area area : options.dumps) {
        PrintDump(session.Bench().memory, area);
    }
    if (options.lcd) {
        PrintLcd(session.Bench().panel);
    }
    run.Stop(); // the run's rounding notes
    return finish(kExitSuccess);
}

} // namespace vexa::cli
