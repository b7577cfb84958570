#pragma once

#include "model/options.h"

// The two label languages of a menu item: an Item text carries a label in each ("Home[Start]"),
// and the code is generated for one of them at a time. Files, the settings store, the command
// line and the functions of the core that read or write those number them 1 and 2.

namespace tarvinex {

enum class Language { First = 1, Second = 2 };

inline constexpr Language kLanguages[] = {Language::First, Language::Second};

// 1 or 2.
constexpr int languageNumber(Language language) {
    return static_cast<int>(language);
}

// "Default Preview": the language of the preview and of an imported menu's labels.
inline Language previewLanguage(const GeneratorOptions& options) {
    return options.isOn(Opt::DefLang1) ? Language::First : Language::Second;
}

} // namespace tarvinex
