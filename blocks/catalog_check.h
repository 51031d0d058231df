#pragma once

#include "catalog.h"

#include <string>
#include <vector>

namespace vexa {

// The pin codes of the computing blocks' catalogue entries that are no pin code: a tens digit
// other than 1 (input) or 2 (output), or a units digit other than 1, 2, 3 or 9. Each problem
// names the section, the key and the value, as "[iADD] VAR2=35 is no pin code".
std::vector<std::string> CheckCatalog(const Catalog& catalog);

} // namespace vexa
