/*
 * Searches the recorded commands in order, by exact text or by object; the pointers returned are
 * good only until the list next changes.
 */
#include "engine/ui/UiDrawList.h"

namespace eng {

const UiDrawCommand* UiDrawList::findText(std::string_view text) const {
    for (const auto& c : commands_)
        if (c.kind == UiDrawCommand::Kind::Text && c.text == text) return &c;
    return nullptr;
}

std::vector<const UiDrawCommand*> UiDrawList::byObject(std::uint64_t objectId) const {
    std::vector<const UiDrawCommand*> out;
    for (const auto& c : commands_)
        if (c.objectId == objectId) out.push_back(&c);
    return out;
}

}  // namespace eng
