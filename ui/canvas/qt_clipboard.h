#pragma once

#include "diagram_handlers.h"

namespace vexa {

// The diagram text under the designer's own format, and as plain text for other programs. A
// paste prefers the designer's format and falls back to plain text.
class QtClipboard : public Clipboard {
public:
    static constexpr const char* kMimeType = "application/x-vexaplc-diagram";

    void SetText(const std::string& text) override;
    std::string Text() const override;
};

} // namespace vexa
