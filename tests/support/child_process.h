#pragma once

#include <cstddef>
#include <functional>

namespace tarvinex::test {

// Runs body in a forked child whose files may grow to at most maxFileBytes (writes beyond fail
// as on a full disk) and returns the child's exit status: body's result, or -1 when the child
// did not exit normally.
int runWithFileSizeLimit(std::size_t maxFileBytes, const std::function<int()>& body);

} // namespace tarvinex::test
