#include "catalog_check.h"

#include "diagram.h"
#include "function_block.h"
#include "registry.h"

#include <memory>

namespace vexa {

namespace {

bool IsPinCode(int code) {
    const int direction = PinCode::Direction(code);
    const int type = PinCode::Type(code);
    return (direction == PinCode::Input || direction == PinCode::Output) &&
           (type == PinCode::Boolean || type == PinCode::Integer || type == PinCode::Real ||
            type == PinCode::Any);
}

} // namespace

// A new computing block's pins are its catalogue entry's keys VAR0, VAR1, ... in order, so the
// codes are checked on the pins that building each registered block once gives.
std::vector<std::string> CheckCatalog(const Catalog& catalog) {
    std::vector<std::string> problems;
    BlockEnvironment environment;
    environment.catalog = &catalog;
    for (const BlockClass& blockClass : BlockClasses()) {
        const std::unique_ptr<TCustomDiagramBlock> block = blockClass.create(environment);
        const auto* function = dynamic_cast<const TFunction*>(block.get());
        if (function == nullptr) {
            continue;
        }
        const auto pins = function->Pins();
        for (std::size_t n = 0; n < pins.size(); ++n) {
            if (!IsPinCode(pins[n].AnchorIndex)) {
                problems.push_back("[" + function->FunName() + "] VAR" + std::to_string(n) + "=" +
                                   std::to_string(pins[n].AnchorIndex) + " is no pin code");
            }
        }
    }
    return problems;
}

} // namespace vexa
