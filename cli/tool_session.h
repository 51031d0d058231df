#pragma once

#include "address_blocks.h"
#include "headless_session.h"
#include "program_folder.h"

#include <filesystem>
#include <string>
#include <vector>

namespace vexa::cli {

// Opens the project as every command does; each problem goes to stderr, one a line. False when
// anything could not be read.
bool OpenProject(HeadlessSession& tool, const std::filesystem::path& path);

// Prints a refused address check: the message, then the block's function and name.
void PrintRefusal(const DesignerSession& session, const AddressCheck& check);

// Tells each damaged cell of the hardware table on stderr; true when there is any. The cells go
// into the generated C as they stand, so a damaged one makes the project damaged input.
bool HardwareDamaged(const DesignerSession& session);

// Tells each hardware warning on stderr, one a line.
void PrintWarnings(const std::vector<std::string>& warnings);

} // namespace vexa::cli
