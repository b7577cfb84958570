#pragma once

#include <cstddef>

namespace tarvinex {

// Asks the system to back a large, freshly reserved buffer with huge pages where it can. A
// million-item tree fills buffers of tens of megabytes, and filling them a 4 KiB page at a time
// costs more in page faults than the work itself. Small buffers and other systems: no effect.
void adviseLargeBuffer(void* data, std::size_t bytes);

// Has the system put memory behind the first `bytes` of a buffer about to be filled, in one step
// instead of a page fault per page (on a virtual machine each fault is dear). Only for memory
// that will be written: it counts as used from then on. Where the system cannot: no effect.
void prefaultBuffer(void* data, std::size_t bytes);

} // namespace tarvinex
