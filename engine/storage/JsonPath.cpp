/*
 * Writes a path as text by collecting the links from the value up to the root and then going
 * through them backwards, since each link knows only its parent.
 */
#include "engine/storage/JsonPath.h"

#include <vector>

namespace engine {

std::string JsonPath::ToString() const {
    std::vector<const JsonPath*> links;
    for (const JsonPath* link = this; link != nullptr; link = link->parent) links.push_back(link);
    std::string text;
    for (auto it = links.rbegin(); it != links.rend(); ++it) {
        const JsonPath& link = **it;
        if (link.index != kNoIndex) {
            text += '[';
            text += std::to_string(link.index);
            text += ']';
        } else if (link.parent != nullptr) {
            // No dot before the first key, none before an index: "payload[2].stockTime".
            if (!text.empty()) text += '.';
            text += link.key;
        }
    }
    return text;
}

}  // namespace engine
