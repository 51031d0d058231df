#include "forces.h"

#include <algorithm>
#include <array>

namespace vexa {

namespace {

bool Overlap(const Reach& a, const Reach& b) {
    if (a.area != b.area || a.byte + a.count <= b.byte || b.byte + b.count <= a.byte) {
        return false;
    }
    // Two reaches that share bytes share bits unless both are single bits of one byte.
    return a.count > 1 || b.count > 1 || (a.mask & b.mask) != 0;
}

Reach ReachOrThrow(const Target& target) {
    if (const auto reach = TargetReach(target)) {
        return *reach;
    }
    throw TargetError("'" + target.given + "' is not an address: only an address can be forced");
}

} // namespace

void Forces::Set(const Target& target, const std::string& value) {
    const Reach reach = ReachOrThrow(target);
    // The value's bytes as a write makes them, on an image of its own.
    ProcessImage scratch;
    WriteTarget(scratch, target, value);
    std::array<std::uint8_t, 4> bytes{};
    const auto area = scratch.Bytes(reach.area);
    for (int i = 0; i < reach.count; ++i) {
        bytes[static_cast<std::size_t>(i)] = area[static_cast<std::size_t>(reach.byte + i)];
    }
    memory_.Hold(reach, std::span(bytes).first(static_cast<std::size_t>(reach.count)));
    const auto same = std::find_if(list_.begin(), list_.end(),
                                   [&](const Force& force) { return force.reach == reach; });
    if (same != list_.end()) {
        list_.erase(same);
    }
    list_.push_back({target, value, reach});
}

bool Forces::Release(const Target& target) {
    const auto reach = TargetReach(target);
    if (!reach) {
        return false;
    }
    const auto overlaps = [&](const Force& force) { return Overlap(force.reach, *reach); };
    if (std::none_of(list_.begin(), list_.end(), overlaps)) {
        return false;
    }
    std::vector<Force> kept;
    for (Force& force : list_) {
        if (overlaps(force)) {
            memory_.Release(force.reach);
        } else {
            kept.push_back(std::move(force));
        }
    }
    // A force kept that shared bits with a released one holds them again.
    list_.clear();
    for (const Force& force : kept) {
        Set(force.target, force.value);
    }
    return true;
}

void Forces::ReleaseAll() {
    memory_.ReleaseAll();
    list_.clear();
}

bool Forces::Holds(const Target& target) const {
    const auto reach = TargetReach(target);
    return reach && memory_.Held(*reach);
}

} // namespace vexa
