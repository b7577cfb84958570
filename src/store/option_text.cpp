/*
 * Sets one generator option from stored text, choosing the setter by the option table's kind.
 */
#include "store/option_text.h"

#include "store/value_text.h"

namespace tarvinex {

void setOptionFromText(GeneratorOptions& options, Opt id, std::string_view text) {
    // A spinner's text sets its position, while a list's text sets its index, not the item's text.
    // Spinner text is taken as text, with no number conversion.
    switch (GeneratorOptions::info(id).kind) {
    case OptionKind::CheckBox:
    case OptionKind::RadioButton:
    case OptionKind::Toggle:
        options.setOn(id, textToBool(text));
        break;
    case OptionKind::Spinner:
        options.setPosition(id, textToInteger(text));
        break;
    case OptionKind::ListChoice:
    case OptionKind::EditableList:
        options.setIndex(id, textToInteger(text));
        break;
    case OptionKind::Text:
    case OptionKind::Lines:
    case OptionKind::SpinnerText:
        options.setText(id, text);
        break;
    }
}

} // namespace tarvinex
