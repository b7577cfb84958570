#pragma once

#include "codegen/generated_code.h"

#include <string_view>

// The applet code generator: options + menu tree -> the HTML that places the menu applet.
//
//   [pre-applet lines]  <applet ...>  [extra params]  <param ...> x N  menuItems="{...}{...}"
//   </applet>  [<script src="apmenu.js">]  [post-applet lines]
//
// Menu items only mode emits just the "{...}" item lines, one per node in pre-order.

namespace tarvinex {

class GeneratorOptions;
class MenuTree;

enum class GenerationMode { FullPage, MenuItemsOnly };

// The value of the applet's "Copyright" parameter.
inline constexpr std::string_view kNoticeText =
    "Menu applet code made with Tarvinex - https://www.example.com/tarvinex/";

// language: 1 or 2. In full-page mode, a ButtonType with no entry chosen is first set to entry 0
// (the generator's one side effect on the options).
GeneratedCode generate(GeneratorOptions& options, const MenuTree& tree, GenerationMode mode,
                       int language);

// Appends the menu item line of every node, in pre-order.
void appendMenuItemLines(GeneratedCode& out, const MenuTree& tree, int language);

} // namespace tarvinex
