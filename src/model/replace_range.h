#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace tarvinex {

// Replaces `count` elements at `at` by `with`, moving the elements after them only when the
// count changes: an edit within one line of a million-line text costs no shift of a million.
template <class T>
void replaceRange(std::vector<T>& v, std::size_t at, std::size_t count,
                  const std::vector<T>& with) {
    const std::size_t common = std::min(count, with.size());
    const auto pos = v.begin() + static_cast<std::ptrdiff_t>(at);
    std::copy_n(with.begin(), common, pos);
    if (with.size() > count)
        v.insert(pos + static_cast<std::ptrdiff_t>(count),
                 with.begin() + static_cast<std::ptrdiff_t>(common), with.end());
    else if (count > with.size())
        v.erase(pos + static_cast<std::ptrdiff_t>(common),
                pos + static_cast<std::ptrdiff_t>(count));
}

} // namespace tarvinex
