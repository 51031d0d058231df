#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace vexa {

// Names for new elements: function name, "_", class name without its leading T, and the first
// number that no element of the open functions carries. Each name given is taken, so a paste of
// many blocks asks for the names in use once.
class ElementNamer {
public:
    explicit ElementNamer(std::set<std::string> inUse) : inUse_(std::move(inUse)) {}

    std::string Next(const std::string& functionName, std::string_view className);

private:
    std::set<std::string> inUse_;
    std::map<std::string, int> firstFree_;
};

} // namespace vexa
