#pragma once

#include "codegen/generated_code.h"

#include <string>
#include <string_view>

// Files around the generator: generated code, the external menu items file and the three HTML
// fragment files the user fills the pre-applet, parameter and post-applet lines from.

namespace tarvinex {

class MenuTree;

// Writes menuItemsFileBytes of the language.
void writeMenuItemsFile(const MenuTree& tree, int language, const std::string& path);

// Every line followed by CR LF.
void writeGeneratedCode(const GeneratedCode& code, const std::string& path);

// A fragment file's text with every line end made CR LF. Throws "Cannot open file <path>".
std::string readFragmentFile(const std::string& path);
// Writes a lines option's text byte for byte (its own CR LF line ends, nothing added).
void writeFragmentFile(std::string_view text, const std::string& path);

} // namespace tarvinex
