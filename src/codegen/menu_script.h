#pragma once

#include <string_view>

// The menu script: the program's own JavaScript that renders the applet block as a working HTML
// menu in browsers without Java. Its source is web/apmenu.js; the build compiles its bytes into
// every program, which hands them out unchanged (a file next to a page, the preview's browser).

namespace tarvinex {

inline constexpr std::string_view kMenuScriptFileName = "apmenu.js";

// The line the generator adds after the applet block when IncludeMenuScript is on.
inline constexpr std::string_view kMenuScriptLine = R"(<script src="apmenu.js"></script>)";

// The bytes of apmenu.js.
std::string_view menuScript();

} // namespace tarvinex
