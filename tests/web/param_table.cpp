// Prints the applet's parameter lines as the option table describes them, as JSON, for the menu
// script's tests in Node: every parameter the options make, in the order they are written, with
// its encoding ("combined" for one that combines several options), whether it is written only
// while set, and the new menu's value of its option.

#include "codegen/applet_params.h"
#include "model/options.h"

#include <iostream>
#include <string>
#include <string_view>

namespace {

using tarvinex::ParamEncoding;

std::string quoted(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

std::string_view encodingName(ParamEncoding encoding) {
    switch (encoding) {
    case ParamEncoding::Flag:
        return "flag";
    case ParamEncoding::Text:
        return "text";
    case ParamEncoding::Colour:
        return "colour";
    case ParamEncoding::Number:
        return "number";
    case ParamEncoding::None:
        break;
    }
    return "none";
}

} // namespace

int main() {
    std::cout << "[\n";
    bool first = true;
    for (const tarvinex::AppletParamName& p : tarvinex::appletParamNames()) {
        std::cout << (first ? "" : ",\n") << "{\"name\": " << quoted(p.name);
        first = false;
        if (!p.option) {
            std::cout << ", \"encoding\": \"combined\"}";
            continue;
        }
        const tarvinex::OptionInfo& info = *p.option;
        std::cout << ", \"encoding\": " << quoted(encodingName(info.param.encoding))
                  << ", \"onlyWhenSet\": " << (info.param.onlyWhenSet ? "true" : "false")
                  << ", \"newMenu\": ";
        switch (info.param.encoding) {
        case ParamEncoding::Flag:
            std::cout << (info.creation.on ? "true" : "false");
            break;
        case ParamEncoding::Number:
            std::cout << info.creation.number;
            break;
        default:
            std::cout << quoted(info.creation.text);
        }
        std::cout << '}';
    }
    std::cout << "\n]\n";
    return 0;
}
