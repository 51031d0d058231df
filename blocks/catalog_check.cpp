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

// The entries are those the registered computing blocks read, found by building each once.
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
        for (int n = 0;; ++n) {
            const std::string key = "VAR" + std::to_string(n);
            const int code = catalog.ReadInteger(function->FunName(), key, -1);
            if (code <= 0) {
                break;
            }
            if (!IsPinCode(code)) {
                problems.push_back("[" + function->FunName() + "] " + key + "=" +
                                   std::to_string(code) + " is no pin code");
            }
        }
    }
    return problems;
}

} // namespace vexa
