// vexaplc-cli: the headless tool. It runs the same code paths as the designer's commands.
#include "address.h"
#include "commands.h"
#include "fault.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace vexa::cli {

namespace {

const char* AreaLetter(Area area) {
    switch (area) {
    case Area::I:
        return "I";
    case Area::Q:
        return "Q";
    case Area::M:
        break;
    }
    return "M";
}

// Parses the same text as a bit, a numeric and a real address, each on its own. For each reading
// it prints one line: the area and place, the constant, or invalid.
void DescribeAddress(const std::string& text) {
    const BitAddress bit = ParseBitAddress(text);
    const NumericAddress numeric = ParseNumericAddress(text);
    const RealAddress real = ParseRealAddress(text);
    std::printf("%s\n", text.c_str());
    if (bit.result == ParseResult::Address) {
        std::printf("  bit:     area %s, byte %d, bit %d\n", AreaLetter(bit.area), bit.byte,
                    bit.bit);
    } else if (bit.result == ParseResult::Constant) {
        std::printf("  bit:     constant %s\n", bit.constant ? "TRUE" : "FALSE");
    } else {
        std::printf("  bit:     invalid\n");
    }
    if (numeric.result == ParseResult::Address) {
        std::printf("  numeric: area %s, byte %d, width %d\n", AreaLetter(numeric.area),
                    numeric.byte, numeric.width);
    } else if (numeric.result == ParseResult::Constant) {
        std::printf("  numeric: constant %d\n", numeric.constant);
    } else {
        std::printf("  numeric: invalid\n");
    }
    if (real.result == ParseResult::Address) {
        std::printf("  real:    area %s, byte %d\n", AreaLetter(real.area), real.byte);
    } else if (real.result == ParseResult::Constant) {
        std::printf("  real:    constant %.9g\n", static_cast<double>(real.constant));
    } else {
        std::printf("  real:    invalid\n");
    }
}

} // namespace

// A Fault stops the loop at the text that raised it. Earlier texts are already printed. The
// failing text prints nothing, because its three parses run before its heading is printed.
int AddressCommand(const std::vector<std::string>& texts) {
    try {
        for (const std::string& text : texts) {
            DescribeAddress(text);
        }
    } catch (const Fault& fault) {
        std::printf("%s\n", fault.what());
        return kExitRefused;
    }
    return kExitSuccess;
}

} // namespace vexa::cli

// Builds the subcommand table and lets CLI11 dispatch. Each callback runs its command and ends the
// process with that command's exit code from inside parse.
int main(int argc, char** argv) {
    using namespace vexa::cli;
    CLI::App app(
        "The designer's own code paths without a window. Exit codes: 0 success, 1 refused, "
        "2 simulation fault, 3 unreadable input, 4 a scenario failed.",
        "vexaplc-cli");
    app.set_version_flag("--version", std::string("vexaplc-cli ") + VEXA_VERSION);
    // Exactly one subcommand must be given. Help, version and a missing or unknown subcommand
    // surface as a ParseError below.
    app.require_subcommand(1);

    // One project string serves check, generate and build. Only one subcommand runs, so they never
    // compete for it.
    std::string project;
    auto* check = app.add_subcommand("check", "Run the address check of a start: OK, or the "
                                              "message of the first invalid block");
    check->add_option("PROJECT.prg", project, "The project file")->required();
    check->callback([&] { std::exit(CheckCommand(project)); });

    SimulateArguments simulation;
    auto* simulate =
        app.add_subcommand("simulate", "Start the project as Play does and run it in virtual time");
    simulate->add_option("PROJECT.prg", simulation.project, "The project file")->required();
    // 1e10 written as a whole number, '10000000000', so the help text shows the limit without an
    // exponent.
    const std::string longest = std::to_string(static_cast<long long>(kMaxSimulateMs));
    simulate->add_option("--ms", simulation.ms,
                         "Milliseconds of virtual time (default 1000, at most " + longest + ")");
    // With allow_extra_args(false) each --set takes a single value, so several writes repeat the
    // option: --set A=1 --set B=2@100.
    simulate
        ->add_option("--set", simulation.sets,
                     "ADDR[:TYPE]=VALUE[@MS]: write as Modify does, at MS (default 0)")
        ->allow_extra_args(false);
    simulate
        ->add_option("--force", simulation.forces,
                     "ADDR[:TYPE]=VALUE[@MS]: hold the value from MS (default 0) until released")
        ->allow_extra_args(false);
    simulate
        ->add_option("--release", simulation.releases,
                     "ADDR[:TYPE]@MS: let the force go at MS (releases come first at an instant, "
                     "then sets, then forces)")
        ->allow_extra_args(false);
    simulate->add_option("--watch", simulation.watches, "ADDR[:TYPE]: print ADDR=VALUE at the end")
        ->allow_extra_args(false);
    simulate->add_option("--sample", simulation.sample,
                         "Also print the watches every MS (at least 1, at most " + longest + ")");
    simulate->add_option("--dump", simulation.dumps, "I, Q or M: print every byte of the area")
        ->allow_extra_args(false);
    simulate->add_flag("--lcd", simulation.lcd, "Print the four panel lines");
    // The file is only named here; SimulateCommand's option parsing opens it last.
    simulate->add_option("--trace", simulation.trace,
                         "FILE.csv: write the pen samples, a row every 25 ms");
    simulate->callback([&] { std::exit(SimulateCommand(simulation)); });

    // Stays empty unless -o is given, and GenerateCommand then writes beside the project.
    std::string output;
    auto* generate =
        app.add_subcommand("generate", "Write the C source the Compile command writes");
    generate->add_option("PROJECT.prg", project, "The project file")->required();
    generate->add_option("-o", output, "The C file (default: beside the project, PROJECT.c)");
    generate->callback([&] { std::exit(GenerateCommand(project, output)); });

    auto* build = app.add_subcommand("build", "Run the Compile command and wait for the HEX file");
    build->add_option("PROJECT.prg", project, "The project file")->required();
    build->callback([&] { std::exit(BuildCommand(project)); });

    // Scenarios stay empty when none are named; TestCommand receives them as given.
    TestArguments testing;
    auto* test = app.add_subcommand(
        "test", "Run scenarios, each from a fresh start: PASS or FAIL with the failed checks");
    test->add_option("PROJECT.prg", testing.project, "The project file")->required();
    test->add_option("SCENARIO.vxt", testing.scenarios,
                     "Scenario files (default: every *.vxt beside the project and in its tests "
                     "folder, in name order)");
    test->add_option("--junit", testing.junit, "FILE.xml: also write a JUnit XML report");
    test->add_flag("--strict", testing.strict, "A controller warning fails the scenario too");
    test->callback([&] { std::exit(TestCommand(testing)); });

    std::vector<std::string> texts;
    auto* address =
        app.add_subcommand("address", "Show how texts read as bit, numeric and real addresses");
    address->add_option("TEXT", texts, "Address texts")->required();
    address->callback([&] { std::exit(AddressCommand(texts)); });

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // Help and version go to standard output with exit 0; a wrong command line is refused.
        const int code = app.exit(error);
        // app.exit prints the help, the version or the error and returns 0 for the first two. Any
        // nonzero code becomes the tool's refused code, 1, so exit 3 and the others keep their own
        // meaning.
        return code == 0 ? kExitSuccess : kExitRefused;
    }
    // Reached only when no subcommand callback has ended the process.
    return kExitSuccess;
}
