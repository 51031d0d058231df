#include "element_names.h"

#include <algorithm>

namespace vexa {

std::string ElementNamer::Next(const std::string& functionName, std::string_view className) {
    const std::string stem =
        functionName + "_" + std::string(className.substr(className.empty() ? 0 : 1));
    // Names are only ever added, so the first free number of a stem never goes down.
    int& number = firstFree_[stem];
    for (number = std::max(number, 1);; ++number) {
        std::string name = stem + std::to_string(number);
        if (inUse_.insert(name).second) {
            return name;
        }
    }
}

} // namespace vexa
