// The library tree text (FBTree.ini, HWTree.ini): any text gives a tree, and a tree written back
// one tab per level reads as the same tree.
#include "fuzz_check.h"
#include "library_tree.h"

#include <cstdint>
#include <string>

namespace {

using namespace vexa;
using fuzz::Check;

void WriteTree(const std::vector<TreeNode>& nodes, std::size_t depth, std::string& out) {
    for (const TreeNode& node : nodes) {
        out += std::string(depth, '\t') + node.text + "\r\n";
        WriteTree(node.children, depth + 1, out);
    }
}

bool SameTree(const std::vector<TreeNode>& a, const std::vector<TreeNode>& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].text != b[i].text || !SameTree(a[i].children, b[i].children)) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const TreeLoad load = ParseTree(std::string_view(reinterpret_cast<const char*>(data), size));
    Check(load.complete == (load.failedLine == 0), "an incomplete load names its line");
    std::string written;
    WriteTree(load.roots, 0, written);
    const TreeLoad again = ParseTree(written);
    Check(again.complete && SameTree(again.roots, load.roots), "a tree reads back as it was");
    return 0;
}
