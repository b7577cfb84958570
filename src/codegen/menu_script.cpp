#include "codegen/menu_script.h"

#include "menu_script_bytes.h" // generated from web/apmenu.js

namespace tarvinex {

std::string_view menuScript() {
    return {reinterpret_cast<const char*>(kMenuScriptBytes), sizeof kMenuScriptBytes};
}

} // namespace tarvinex
