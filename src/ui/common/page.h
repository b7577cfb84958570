#pragma once

// The window's seven pages, in the order of the page control. A page's index there is what the
// settings store keeps as the page open at closing ("CurrentTabsheet"); its number, one more, is
// the step its strip shows in red and the one its help button stands for.

namespace tarvinex::ui {

enum class Page { Generic, Additional, Structure, Presettings, Code, Preview, Prefs };

inline constexpr Page kPages[] = {Page::Generic,     Page::Additional, Page::Structure,
                                  Page::Presettings, Page::Code,       Page::Preview,
                                  Page::Prefs};

constexpr int pageIndex(Page page) {
    return static_cast<int>(page);
}

// 1 to 7.
constexpr int pageNumber(Page page) {
    return pageIndex(page) + 1;
}

// The page at an index of the page control (0 to 6).
constexpr Page pageAt(int index) {
    return static_cast<Page>(index);
}

} // namespace tarvinex::ui
