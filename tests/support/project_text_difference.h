#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace vexa::test {

// The files of a project's content text (`Project::ContentText`): each file's name and bytes.
inline std::vector<std::pair<std::string, std::string>> ContentFiles(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> files;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nameEnd = text.find('\n', at);
        const std::size_t sizeEnd =
            nameEnd == std::string::npos ? std::string::npos : text.find('\n', nameEnd + 1);
        if (sizeEnd == std::string::npos) {
            files.emplace_back("(unreadable)", text.substr(at));
            break;
        }
        const std::size_t size = std::stoul(text.substr(nameEnd + 1, sizeEnd - nameEnd - 1));
        files.emplace_back(text.substr(at, nameEnd - at), text.substr(sizeEnd + 1, size));
        at = sizeEnd + 1 + size;
    }
    return files;
}

// Whether a block was being inserted is the editor's state, written but never read back: the
// project texts are compared without it.
inline std::string DiagramText(const std::string& text) {
    static const std::regex inserting("InsertType = \\d+");
    return std::regex_replace(text, inserting, "InsertType = 0");
}

// Where two content texts of a project first differ, as the file and its line; nothing when they
// are the same.
inline std::optional<std::string> ProjectTextDifference(const std::string& expected,
                                                        const std::string& got) {
    const auto left = ContentFiles(expected);
    const auto right = ContentFiles(got);
    for (std::size_t i = 0; i < std::max(left.size(), right.size()); ++i) {
        if (i >= left.size() || i >= right.size() || left[i].first != right[i].first) {
            return "file \"" + (i < left.size() ? left[i].first : "(none)") + "\" became \"" +
                   (i < right.size() ? right[i].first : "(none)") + "\"";
        }
        std::istringstream a(DiagramText(left[i].second));
        std::istringstream b(DiagramText(right[i].second));
        std::string lineA;
        std::string lineB;
        for (int line = 1;; ++line) {
            const bool moreA = static_cast<bool>(std::getline(a, lineA));
            const bool moreB = static_cast<bool>(std::getline(b, lineB));
            if (!moreA && !moreB) {
                break;
            }
            if (!moreA || !moreB || lineA != lineB) {
                return left[i].first + " line " + std::to_string(line) + ": \"" +
                       (moreA ? lineA : "(end)") + "\" became \"" + (moreB ? lineB : "(end)") +
                       "\"";
            }
        }
    }
    return std::nullopt;
}

} // namespace vexa::test
