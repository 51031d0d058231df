#pragma once

#include "address_blocks.h"
#include "headless_open.h"
#include "virtual_time.h"

#include <filesystem>

namespace vexa::cli {

// The tool's projects run on virtual time.
using HeadlessProject = vexa::HeadlessProject<VirtualClock>;

// Prints a refused address check: the message, then the block's function and name.
void PrintRefusal(const HeadlessProject& headless, const AddressCheck& check);

// The folder of the running program, where the catalogue files lie.
std::filesystem::path ProgramFolder();

} // namespace vexa::cli
