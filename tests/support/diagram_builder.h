#pragma once

#include "address_blocks.h"
#include "block_environment.h"
#include "diagram.h"
#include "link_route.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace vexa::test {

// Places blocks on a page and links their pins the way the editor does, so that a test reads
// like the diagram it builds.
class DiagramBuilder {
public:
    DiagramBuilder(TatDiagram& page, const BlockEnvironment& environment)
        : page_(page), environment_(environment) {}

    template <class T> T& Add(double left, double top) {
        T& block = page_.AddBlock(std::make_unique<T>(environment_));
        block.Left = left;
        block.Top = top;
        block.Name = FreeName(std::string(block.ClassName()).substr(1));
        return block;
    }

    // An input or output block on an address or constant.
    template <class T> T& Io(const std::string& address, double left, double top) {
        T& block = Add<T>(left, top);
        block.StrAddress = address;
        return block;
    }

    // Links an output pin to an input pin; a link the rules refuse is a mistake in the test.
    void Link(TCustomDiagramBlock& from, int fromPin, TCustomDiagramBlock& to, int toPin) {
        TDiagramSideLine& link = page_.DrawLink(from, fromPin, to, toPin);
        link.Name = FreeName("DiagramSideLine");
        if (link.Target().Anchor == nullptr) {
            throw std::logic_error("link refused: " + from.Name + " -> " + to.Name);
        }
        RouteBetweenBlocks(link);
    }

    TatDiagram& Page() const { return page_; }
    const BlockEnvironment& Environment() const { return environment_; }

private:
    // Function name, "_", the stem and the first number no element of the page carries. One
    // walk collects the numbers taken, so that building a page of thousands stays quick.
    std::string FreeName(const std::string& stem) const {
        const std::string prefix = page_.FCName() + "_" + stem;
        std::vector<bool> taken(page_.BlockCount() + page_.LinkCount() + 2, false);
        const auto take = [&](const std::string& name) {
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
                name[prefix.size()] == '0') {
                return;
            }
            std::size_t number = 0;
            for (std::size_t k = prefix.size(); k < name.size(); ++k) {
                if (name[k] < '0' || name[k] > '9' || number >= taken.size()) {
                    return;
                }
                number = number * 10 + static_cast<std::size_t>(name[k] - '0');
            }
            if (number < taken.size()) {
                taken[number] = true;
            }
        };
        for (std::size_t i = 0; i < page_.BlockCount(); ++i) {
            take(page_.Block(i).Name);
        }
        for (std::size_t i = 0; i < page_.LinkCount(); ++i) {
            take(page_.Link(i).Name);
        }
        std::size_t number = 1;
        while (taken[number]) {
            ++number;
        }
        return prefix + std::to_string(number);
    }

    TatDiagram& page_;
    const BlockEnvironment& environment_;
};

} // namespace vexa::test
