#pragma once

#include "process_image.h"
#include "target.h"

#include <cstddef>
#include <string>
#include <vector>

namespace vexa {

// The values held on addresses while a run goes on (forces): neither the program nor a write from
// outside changes them until they are released. Each force keeps its target and the text it was
// given, in the order they were set; a later force on bits of an earlier one wins there.
class Forces {
public:
    struct Force {
        Target target;
        std::string value; // as given
        Reach reach;
    };

    explicit Forces(ProcessImage& memory) : memory_(memory) {}

    // Holds the target at the value; a force on the same place is replaced. A text that does not
    // convert is a Fault, a target that is no address (a constant) a TargetError; then nothing
    // changes.
    void Set(const Target& target, const std::string& value);
    // Lets go every force that reaches a bit of the target; false when none did.
    bool Release(const Target& target);
    void ReleaseAll();

    const std::vector<Force>& List() const { return list_; }
    std::size_t Count() const { return list_.size(); }
    // Whether a force holds any bit the target reaches.
    bool Holds(const Target& target) const;

private:
    ProcessImage& memory_;
    std::vector<Force> list_;
};

} // namespace vexa
