/*
 * Lists the places on a page that a "#fragment" can name. pagePlaces tries the token scan first
 * and falls back to parsedPagePlaces, which walks the parsed tree and collects each non-empty id
 * and each <a>'s non-empty name. The walk is given false at a <template>, whose content the header
 * leaves out.
 */
#include "import/page_places.h"

#include "import/html_document.h"

#include <algorithm>

namespace tarvinex {

std::vector<std::string> parsedPagePlaces(std::string_view text) {
    const HtmlDocument document{std::string(text)};
    std::vector<std::string> places;
    forEachElement(document.root(), [&](HtmlNode element) {
        if (const auto id = attribute(element, "id"); id && !id->empty())
            places.emplace_back(*id);
        if (isElement(element, HtmlTag::A)) {
            if (const auto name = attribute(element, "name"); name && !name->empty())
                places.emplace_back(*name);
        }
        return !isTemplate(element);
    });
    // Sorting and then std::unique makes each place appear once: an id used twice, or an id equal
    // to an <a>'s name, is kept a single time.
    std::sort(places.begin(), places.end());
    places.erase(std::unique(places.begin(), places.end()), places.end());
    return places;
}

std::vector<std::string> pagePlaces(std::string_view text) {
    if (std::optional<std::vector<std::string>> scanned = scanPagePlaces(text))
        return std::move(*scanned);
    return parsedPagePlaces(text);
}

} // namespace tarvinex
