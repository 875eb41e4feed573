#include "platform/ui/Gui.h"

#include <array>
#include <cstring>
#include <vector>

#include "platform/core/Application.h"
#include "platform/core/Debug.h"

namespace hl {

namespace {

struct GuiState {
    GuiState() { labels.reserve(Gui::kInitialLabelCapacity); }
    std::vector<GuiLabel> labels;
    std::array<char, Gui::kTextArenaBytes> arena{};
    std::size_t used = 0;
    bool warnedFull = false;
};

GuiState& State() noexcept {
    static GuiState state;
    return state;
}

// The longest prefix of `text` within `limit` bytes that does not split a UTF-8 sequence.
std::size_t FitUtf8(std::string_view text, std::size_t limit) noexcept {
    if (text.size() <= limit) return text.size();
    std::size_t n = limit;
    // Step back over continuation bytes (10xxxxxx) to the start of the cut character.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0u) == 0x80u) --n;
    return n;
}

}  // namespace

void Gui::Label(const Rect& rect, std::string_view text, const GuiStyle& style) noexcept {
    GuiState& s = State();
    const std::size_t kept = FitUtf8(text, s.arena.size() - s.used);
    if (kept < text.size() && !s.warnedFull) {
        s.warnedFull = true;
        Debug::LogWarning("GUI labels of this frame exceed the text arena; the rest is cut");
    }
    char* start = s.arena.data() + s.used;
    if (kept > 0) std::memcpy(start, text.data(), kept);
    s.used += kept;
    try {
        s.labels.push_back(GuiLabel{rect, std::string_view(start, kept), style});
    } catch (...) {
        // Out of memory for the label list: the label is dropped, the frame goes on.
    }
}

std::span<const GuiLabel> Gui::Labels() noexcept {
    const GuiState& s = State();
    return {s.labels.data(), s.labels.size()};
}

void Gui::BeginPass() noexcept {
    GuiState& s = State();
    s.labels.clear();
    s.used = 0;
    s.warnedFull = false;
}

Rect Gui::FromScreen(const Rect& screenRect) noexcept {
    return Rect{screenRect.x, static_cast<float>(Screen::Height()) - screenRect.YMax(), screenRect.width,
                screenRect.height};
}

Rect Gui::ToScreen(const Rect& guiRect) noexcept {
    // The flip is its own inverse.
    return FromScreen(guiRect);
}

}  // namespace hl
