#pragma once

#include "model/options.h"

#include <string>
#include <string_view>

namespace tarvinex {

// Sets an option from text the way the settings store reads it: check boxes, radio buttons and
// toggles as a boolean, spinner positions and list indexes as an integer, texts as they stand.
void setOptionFromText(GeneratorOptions& options, Opt id, std::string_view text);

} // namespace tarvinex
