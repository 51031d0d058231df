#pragma once

#include "address_blocks.h"
#include "headless_open.h"
#include "virtual_time.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vexa::cli {

// The tool's projects run on virtual time.
using HeadlessProject = vexa::HeadlessProject<VirtualClock>;

// Prints a refused address check: the message, then the block's function and name.
void PrintRefusal(const HeadlessProject& headless, const AddressCheck& check);

// Tells each damaged cell of the hardware table on stderr; true when there is any. The cells go
// into the generated C as they stand, so a damaged one makes the project damaged input.
bool HardwareDamaged(const HeadlessProject& headless);

// Tells each hardware warning on stderr, one a line.
void PrintWarnings(const std::vector<std::string>& warnings);

// The folder of the running program, where the catalogue files lie.
std::filesystem::path ProgramFolder();

} // namespace vexa::cli
