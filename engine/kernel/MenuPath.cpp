/*
 * Cuts a path into views of its non-empty pieces, kept in their order.
 */
#include "engine/kernel/MenuPath.h"

std::vector<std::string_view> SplitMenuPath(std::string_view path)
{
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        if (end > start)
            pieces.push_back(path.substr(start, end - start));
        // With no slash left, end is path.size(), so this steps beyond it and ends the loop.
        start = end + 1;
    }
    return pieces;
}
