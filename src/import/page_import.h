#pragma once

#include "codegen/applet_params.h"
#include "model/menu_tree.h"
#include "model/options.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A menu brought back from a web page that holds the applet block: the reverse of the generator.
//
//   page bytes -> HtmlDocument -> the apPopupMenu applet -> its tag's attributes, its parameters,
//   the lines around it -> option settings, fragment texts, menu items -> project
//
// The parameters are read as codegen/applet_params.h writes them.
//
// For a page the generator wrote, generating again in the same language gives the same bytes,
// as long as the option texts hold nothing an HTML reading changes (double quotes, "&", line
// ends in one-line texts) and the block stays a block (no applet end tag inside a fragment).
// Other pages are read as a browser reads them; what cannot be taken is listed in the warnings.

namespace tarvinex {

// One menu item read from the "menuItems" parameter.
struct ImportedItem {
    std::uint32_t level = 0;
    std::string label;      // in the page's language
    std::string otherLabel; // in the other language, when a second page gave it
    std::string remainder;  // ",link,target,image" as written
};

struct ImportedPage {
    int language = 1;
    bool hasOtherLanguage = false;
    std::vector<ImportedItem> items;
    std::vector<OptionSetting> settings; // in the order they are applied
    std::vector<std::string> warnings;
};

struct PageImportRequest {
    int language = 1;       // the language the page's labels are in
    std::string appletName; // empty: the first menu applet of the page
};

// Reads the page. Throws Error when the page holds no menu applet (or none of that name).
ImportedPage readAppletPage(std::string pageBytes, const PageImportRequest& request);

// Takes the labels of the other language from the same menu read from another page, node by
// node. Throws Error naming the first item where the two menus part when they differ in shape.
void addOtherLanguage(ImportedPage& page, const ImportedPage& other);

// The menu as a tree copy: each item's text in the program's form, Label1[Label2],remainder.
TreeCopy importedTree(const ImportedPage& page);

// Sets every option the page gives, in order, so that the options react as to a user's change.
void applyImportedSettings(GeneratorOptions& options, const ImportedPage& page);

} // namespace tarvinex
