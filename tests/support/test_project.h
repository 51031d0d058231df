/*
 * A simulation harness: pages are added one at a time and handed to the ScanEngine owned by a
 * SimulationRun that reads the bench's memory and the virtual clock. Member order carries the
 * wiring. `run` is built from `bench` and `clock`, so it must follow them. `engine` and `driver`
 * are references into `run`. The subscriptions follow the vectors their handlers append to. The
 * constructor points the bench environment at the virtual clock.
 */
#pragma once

#include "block_test_support.h"
#include "diagram_builder.h"
#include "simulation_run.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexa::test {

// A project of function pages on the test bench, run in virtual time as the command-line tool
// runs one. Errors and refused starts are recorded.
struct TestProject {
    BlockBench bench;
    VirtualClock clock;
    // Held through unique_ptr so each page keeps its address when the vector grows, which keeps
    // the pointers given to the engine valid.
    std::vector<std::unique_ptr<TatDiagram>> pages;
    SimulationRun run{bench.memory, clock};
    ScanEngine& engine = run.Engine();
    VirtualTimeDriver& driver = run.Driver();
    std::vector<std::pair<std::string, std::string>> errors;
    std::vector<std::pair<std::string, std::size_t>> refusals;
    Subscription faulted =
        run.Faulted.Subscribe([this](const std::string& message, const std::string& error) {
            errors.emplace_back(message, error);
        });
    Subscription refused = run.Refused.Subscribe(
        [this](const AddressCheck& check) { refusals.emplace_back(check.message, check.page); });

    TestProject() { bench.environment.clock = &clock; }

    DiagramBuilder AddPage(const std::string& name, int event) {
        // Each call sends the whole page list to the engine again, in the order the pages were
        // added.
        auto& page = *pages.emplace_back(std::make_unique<TatDiagram>());
        page.SetFCName(name);
        page.SetFCTypes(event);
        std::vector<TatDiagram*> all;
        for (auto& p : pages) {
            all.push_back(p.get());
        }
        engine.SetPages(all);
        return DiagramBuilder(page, bench.environment);
    }

    std::vector<TatDiagram*> PagePointers() const {
        std::vector<TatDiagram*> all;
        for (const auto& p : pages) {
            all.push_back(p.get());
        }
        return all;
    }

    // Returns only the signed value read at the address, dropping anything else the read reports.
    std::int64_t Word(const char* address) { return bench.memory.ReadSigned(address).value; }
};

} // namespace vexa::test
