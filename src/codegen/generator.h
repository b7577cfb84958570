#pragma once

#include "codegen/generated_code.h"

#include <string>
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

// language: 1 or 2. Reads the options and the tree and changes neither; a ButtonType with no
// entry chosen is written as entry 0.
GeneratedCode generate(const GeneratorOptions& options, const MenuTree& tree, GenerationMode mode,
                       int language);

// The generator's one repair of the options: a ButtonType with no entry chosen gets entry 0, so
// that the list shows what the code says. Callers make it just before a full-page generation,
// never before menu items only.
void repairButtonType(GeneratorOptions& options);

// Appends the menu item line of every node, in pre-order.
void appendMenuItemLines(GeneratedCode& out, const MenuTree& tree, int language);

// The external menu items file: every menu item line of the language joined into one line,
// then CR LF.
std::string menuItemsFileBytes(const MenuTree& tree, int language);

} // namespace tarvinex
