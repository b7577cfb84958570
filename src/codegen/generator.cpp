#include "codegen/generator.h"

#include "codegen/applet_params.h"
#include "codegen/menu_entry.h"
#include "codegen/menu_script.h"
#include "io/error.h"
#include "io/large_buffer.h"
#include "model/item_text.h"
#include "model/lines.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "model/tree_lines.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

namespace tarvinex {

namespace {

constexpr std::string_view kParamIndent = "        ";

// memcpy for the short pieces of an item line: a few fixed-size moves instead of a call.
inline char* copyBytes(char* to, const char* from, std::size_t size) {
    if (size >= 16) {
        std::size_t i = 0;
        for (; i + 16 <= size; i += 16)
            std::memcpy(to + i, from + i, 16);
        std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8) {
        std::uint64_t head, tail;
        std::memcpy(&head, from, 8);
        std::memcpy(&tail, from + size - 8, 8);
        std::memcpy(to, &head, 8);
        std::memcpy(to + size - 8, &tail, 8);
    } else if (size >= 4) {
        std::uint32_t head, tail;
        std::memcpy(&head, from, 4);
        std::memcpy(&tail, from + size - 4, 4);
        std::memcpy(to, &head, 4);
        std::memcpy(to + size - 4, &tail, 4);
    } else if (size > 0) {
        to[0] = from[0];
        to[size / 2] = from[size / 2];
        to[size - 1] = from[size - 1];
    }
    return to + size;
}

// The generator writes through one of two outputs of the same shape: lines kept in a
// GeneratedCode, or bytes handed on to a CodeSink in pieces.
class CodeLines {
public:
    explicit CodeLines(GeneratedCode& code) : m_code(code) {}
    void add(std::string_view piece) { m_code.add(piece); }
    void add(char c) { m_code.add(c); }
    void finishLine() { m_code.finishLine(); }
    void appendLine(std::string_view text) { m_code.appendLine(text); }
    std::size_t size() const { return m_code.toFileBytes().size(); }
    void itemLine(std::size_t level, std::string_view label, std::string_view remainder) {
        m_code.add('{');
        m_code.add(level, '|');
        m_code.add(label);
        m_code.add(remainder);
        m_code.add('}');
        m_code.finishLine();
    }

private:
    GeneratedCode& m_code;
};

class SinkWriter {
public:
    // lineEnd: what follows every line ("\r\n" for code, nothing for the joined menu items).
    // expected: about how many bytes will come, so a small page takes a small buffer.
    SinkWriter(CodeSink& sink, std::string_view lineEnd, std::size_t expected)
        : m_sink(sink), m_lineEnd(lineEnd),
          m_capacity(std::clamp(expected, std::size_t{4096}, kMaxCapacity)),
          m_buffer(new char[m_capacity + kSlack]) {
        prefaultBuffer(m_buffer.get(), m_capacity + kSlack);
    }
    // Item texts lie in a buffer ending at `end` (the tree's text buffer, or the piece of the
    // tree file being read): a label or remainder may be read in whole blocks, up to 32 bytes
    // past its end, while they lie before it.
    void setReadableEnd(const char* end) { m_readableEnd = reinterpret_cast<std::uintptr_t>(end); }
    SinkWriter(const SinkWriter&) = delete;
    SinkWriter& operator=(const SinkWriter&) = delete;

    void add(std::string_view piece) {
        if (piece.empty())
            return; // an empty view may point nowhere, and memcpy takes no null pointer
        if (piece.size() > m_capacity - m_used) {
            flush();
            if (piece.size() >= m_capacity) {
                m_sink.write(piece);
                return;
            }
        }
        std::memcpy(m_buffer.get() + m_used, piece.data(), piece.size());
        m_used += piece.size();
    }
    void add(char c) { add(std::string_view(&c, 1)); }
    void finishLine() { add(m_lineEnd); }
    void appendLine(std::string_view text) {
        add(text);
        finishLine();
    }
    // "{" + one "|" per level + label + remainder + "}", in one copy where it fits.
    void itemLine(std::size_t level, std::string_view label, std::string_view remainder) {
        const std::size_t size = level + label.size() + remainder.size() + 2 + m_lineEnd.size();
        if (size > m_capacity - m_used)
            flush();
        if (size > m_capacity) {
            add('{');
            for (; level > 0; --level)
                add('|');
            add(label);
            add(remainder);
            add('}');
            finishLine();
            return;
        }
        char* p = m_buffer.get() + m_used;
        if (level <= 16 && readableInBlocks(label) && readableInBlocks(remainder)) {
            // Whole blocks, with no branch on the lengths of most pieces: what a block writes
            // past its piece lands under the next piece, or in the slack past the line, and the
            // next line writes over it (so do the CR LF when the lines have no end).
            *p = '{';
            std::memset(p + 1, '|', 16);
            p += 1 + level;
            p = copyInBlocks(p, label);
            p = copyInBlocks(p, remainder);
            std::memcpy(p, "}\r\n", 4);
            m_used += size;
            return;
        }
        *p++ = '{';
        for (std::size_t i = 0; i < level; ++i)
            *p++ = '|';
        p = copyBytes(p, label.data(), label.size());
        p = copyBytes(p, remainder.data(), remainder.size());
        *p++ = '}';
        copyBytes(p, m_lineEnd.data(), m_lineEnd.size());
        m_used += size;
    }
    void flush() {
        if (m_used > 0)
            m_sink.write(std::string_view(m_buffer.get(), m_used));
        m_used = 0;
    }

private:
    static constexpr std::size_t kMaxCapacity = std::size_t{1} << 20;
    static constexpr std::size_t kSlack = 64;

    // Whether a piece of an item text may be read in blocks of 32 bytes, which read up to 32
    // bytes past it. A piece that points nowhere (an empty view) may not.
    bool readableInBlocks(std::string_view piece) const {
        return piece.data() != nullptr &&
               reinterpret_cast<std::uintptr_t>(piece.data()) + piece.size() + 32 <= m_readableEnd;
    }
    // Copies a piece readableInBlocks allows, writing up to 32 bytes past the copy: what follows
    // writes over them.
    static char* copyInBlocks(char* to, std::string_view piece) {
        std::memcpy(to, piece.data(), 32);
        for (std::size_t i = 32; i < piece.size(); i += 32)
            std::memcpy(to + i, piece.data() + i, 32);
        return to + piece.size();
    }

    CodeSink& m_sink;
    std::string_view m_lineEnd;
    std::size_t m_capacity;
    std::unique_ptr<char[]> m_buffer;
    std::size_t m_used = 0;
    std::uintptr_t m_readableEnd = 0;
};

// About as many bytes as the item lines and `around` more will take.
std::size_t expectedBytes(const MenuTree& tree, std::size_t around) {
    return tree.bulkText().size() + tree.size() * 8 + around;
}

template <class Out>
void appendMemoLines(Out& out, std::string_view memo) {
    forEachLine(memo, false, [&](std::string_view line) { out.appendLine(line); });
}

// `<param name="NAME" value="VALUE">` with the parameter indentation, the value in pieces.
template <class Out>
void param(Out& out, std::string_view name, std::initializer_list<std::string_view> value) {
    out.add(kParamIndent);
    out.add(R"(<param name=")");
    out.add(name);
    out.add(R"(" value=")");
    for (const std::string_view piece : value)
        out.add(piece);
    out.add(R"(">)");
    out.finishLine();
}

template <class Out>
class ParamLines final : public ParamSink {
public:
    explicit ParamLines(Out& out) : m_out(out) {}
    void param(std::string_view name, std::initializer_list<std::string_view> value) override {
        tarvinex::param(m_out, name, value);
    }

private:
    Out& m_out;
};

template <class Out>
void appletTag(Out& out, const GeneratorOptions& o) {
    out.add(R"(<applet code=")");
    out.add(o.text(Opt::AppletCode));
    out.add('"');
    if (const std::string& archive = o.text(Opt::AppletArchive); !archive.empty()) {
        out.add(R"( archive=")");
        out.add(archive);
        out.add('"');
    }
    if (const std::string& name = o.text(Opt::AppletName); !name.empty()) {
        out.add(R"( name=")");
        out.add(name);
        out.add('"');
    }
    if (o.isOn(Opt::UseCodebase)) {
        out.add(R"( codebase=")");
        out.add(o.text(Opt::AppletCodebase));
        out.add('"');
    }
    const auto dimension = [&](std::string_view attribute, Opt percent, Opt edit) {
        out.add(' ');
        out.add(attribute);
        if (o.isOn(percent)) {
            out.add('=');
            out.add(o.text(edit));
            out.add('%');
        } else {
            out.add(R"(=")");
            out.add(o.text(edit));
            out.add('"');
        }
    };
    dimension("width", Opt::PercentToggle, Opt::WidthEdit);
    dimension("height", Opt::PercentToggle2, Opt::HeightEdit);
    out.add(o.isOn(Opt::MayScript) ? " MAYSCRIPT>" : ">");
    out.finishLine();
}

template <class Out>
void itemLine(Out& out, std::size_t level, std::string_view text, int language) {
    const LabelAndRemainder parts = labelAndRemainder(text, language);
    out.itemLine(level, parts.label, parts.remainder);
}

template <class Out>
void menuItemLines(Out& out, const MenuTree& tree, int language) {
    if constexpr (requires { out.setReadableEnd(nullptr); })
        out.setReadableEnd(tree.bulkText().data() + tree.bulkText().size());
    tree.forEachPreorder([&](NodeId id, int level) {
        itemLine(out, static_cast<std::size_t>(level), tree.text(id), language);
    });
}

// The plain links list, for readers without the menu script: the items as a nested list of
// links, written inside the applet element after its parameters. A browser without Java shows
// the element's content; the script hides the element and shows its menu bar instead.
//
//   <ul>
//   <li><a href="index.htm">Home</a></li>
//   <li><a href="products.htm" target="_self">Products</a>
//   <ul>
//   <li><a href="tools.htm">Tools</a></li>
//   <li><hr></li>
//   </ul></li>
//   </ul>
//
// Items come one at a time in pre-order and are nested the way the script nests them: an item
// more than one level below the one before it hangs under that one, and a separator takes no
// children. An item without a link, or with a script link, is plain text.
class PlainLinks {
public:
    // linkEnds, when given, receives for each item where its link's start tag ends in the output
    // (the offset of its ">"), or npos; the output must tell its size.
    explicit PlainLinks(int language, std::vector<std::size_t>* linkEnds = nullptr)
        : m_language(language), m_linkEnds(linkEnds) {}

    template <class Out>
    void item(Out& out, std::size_t level, std::string_view itemText) {
        const LabelAndRemainder parts = labelAndRemainder(itemText, m_language);
        m_body.assign(parts.label);
        m_body.append(parts.remainder);
        const MenuEntry entry = readMenuEntry(m_body, level);
        const std::size_t depth = std::min(level, m_deepest);
        m_deepest = entry.separator ? depth : depth + 1;
        if (!m_started) {
            out.appendLine("<ul>");
            m_started = true;
        } else if (depth == m_last + 1) {
            out.finishLine(); // the item before holds this one's list
            out.appendLine("<ul>");
        } else {
            out.appendLine("</li>");
            for (std::size_t d = m_last; d > depth; --d)
                out.appendLine("</ul></li>");
        }
        m_html.assign("<li>");
        m_linkEnd = std::string::npos;
        appendItem(entry, level);
        if (m_linkEnds) {
            if constexpr (requires { out.size(); }) {
                m_linkEnds->push_back(m_linkEnd == std::string::npos ? std::string::npos
                                                                     : out.size() + m_linkEnd);
            }
        }
        out.add(m_html);
        m_last = depth;
    }

    template <class Out>
    void finish(Out& out) {
        if (!m_started)
            return; // no items, no list
        out.appendLine("</li>");
        for (std::size_t d = m_last; d > 0; --d)
            out.appendLine("</ul></li>");
        out.appendLine("</ul>");
    }

private:
    void appendItem(const MenuEntry& entry, std::size_t level) {
        if (entry.separator) {
            m_html += "<hr>";
            return;
        }
        const bool isLink = !entry.link.empty() && !isScriptLink(entry.link);
        // An item with no words of its own (a picture on the bar) is named by what it shows.
        std::string_view text = entry.label;
        if (text.find_first_not_of(" \t\r\n\f\v") == std::string_view::npos) {
            if (level == 0 && !entry.image.empty())
                text = pictureTitle(entry.image);
            else if (isLink)
                text = entry.link;
        }
        if (!isLink) {
            appendHtmlText(m_html, text);
            return;
        }
        m_html += "<a href=\"";
        appendHtmlText(m_html, entry.link);
        if (!entry.target.empty()) {
            m_html += "\" target=\"";
            appendHtmlText(m_html, entry.target);
        }
        m_html += '"';
        m_linkEnd = m_html.size();
        m_html += '>';
        appendHtmlText(m_html, text);
        m_html += "</a>";
    }

    int m_language;
    std::vector<std::size_t>* m_linkEnds;
    std::size_t m_linkEnd = std::string::npos; // in m_html
    bool m_started = false;
    std::size_t m_last = 0;    // the depth of the item whose <li> is still open
    std::size_t m_deepest = 0; // the deepest the next item may go
    std::string m_body;        // the entry text: label and remainder
    std::string m_html;        // one item's markup
};

template <class Out>
void plainLinksOf(Out& out, const MenuTree& tree, int language) {
    PlainLinks list(language);
    tree.forEachPreorder([&](NodeId id, int level) {
        list.item(out, static_cast<std::size_t>(level), tree.text(id));
    });
    list.finish(out);
}

// Bytes kept for later: in memory up to a mebibyte, beyond that in an unnamed temporary file, so
// that the plain links list of a large menu, which follows all the item lines, is never held
// whole while the items stream past.
class SpillSink : public CodeSink {
public:
    SpillSink() = default;
    SpillSink(const SpillSink&) = delete;
    SpillSink& operator=(const SpillSink&) = delete;
    ~SpillSink() override {
        if (m_file)
            std::fclose(m_file);
    }

    void write(std::string_view bytes) override {
        if (!m_file && m_memory.size() + bytes.size() <= kMemoryLimit) {
            m_memory.append(bytes);
            return;
        }
        if (!m_file) {
            m_file = std::tmpfile();
            if (!m_file)
                throw Error("Cannot create a temporary file");
            put(m_memory);
            std::string().swap(m_memory);
        }
        put(bytes);
    }

    // Hands every byte kept on, in order.
    template <class Out>
    void replay(Out& out) {
        if (!m_file) {
            out.add(m_memory);
            return;
        }
        if (std::fflush(m_file) != 0 || std::fseek(m_file, 0, SEEK_SET) != 0)
            throw Error("Cannot read a temporary file");
        std::unique_ptr<char[]> piece(new char[kMemoryLimit]);
        while (const std::size_t got = std::fread(piece.get(), 1, kMemoryLimit, m_file))
            out.add(std::string_view(piece.get(), got));
        if (std::ferror(m_file))
            throw Error("Cannot read a temporary file");
    }

private:
    static constexpr std::size_t kMemoryLimit = std::size_t{1} << 20;

    void put(std::string_view bytes) {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), m_file) != bytes.size())
            throw Error("Cannot write a temporary file");
    }

    std::string m_memory;
    std::FILE* m_file = nullptr;
};

// Everything of a full page before its item lines.
template <class Out>
void appletHead(Out& out, const GeneratorOptions& o);

template <class Out>
void pageHead(Out& out, const GeneratorOptions& o) {
    if (o.isOn(Opt::IncludeBasicHTML))
        appendMemoLines(out, o.text(Opt::PreAppletLines));
    appletHead(out, o);
}

// The applet block up to its item lines.
template <class Out>
void appletHead(Out& out, const GeneratorOptions& o) {
    appletTag(out, o);
    appendMemoLines(out, o.text(Opt::ParamLines));
    param(out, "Copyright", {kNoticeText});
    ParamLines<Out> params(out);
    writeAppletParams(o, params);

    out.add(kParamIndent);
    out.add("<param name=\"menuItems\"\tvalue=\"");
    out.finishLine();
}

// The applet block after its item lines; plainLinks(out) writes the plain links list.
template <class Out, class List>
void appletTail(Out& out, const GeneratorOptions& o, List&& plainLinks,
                std::string_view scriptLine) {
    out.appendLine("\">");
    if (o.isOn(Opt::IncludePlainLinks))
        plainLinks(out);
    out.appendLine("</applet>");
    if (o.isOn(Opt::IncludeMenuScript))
        out.appendLine(scriptLine);
}

// Everything of a full page after its item lines.
template <class Out, class List>
void pageTail(Out& out, const GeneratorOptions& o, List&& plainLinks) {
    appletTail(out, o, std::forward<List>(plainLinks), kMenuScriptLine);
    if (o.isOn(Opt::IncludeBasicHTML))
        appendMemoLines(out, o.text(Opt::PostAppletLines));
}

template <class Out>
void fullPage(Out& out, const GeneratorOptions& o, const MenuTree& tree, int language) {
    pageHead(out, o);
    menuItemLines(out, tree, language);
    pageTail(out, o, [&](Out& to) { plainLinksOf(to, tree, language); });
}

} // namespace

void appendMenuItemLines(GeneratedCode& out, const MenuTree& tree, int language) {
    CodeLines lines(out);
    menuItemLines(lines, tree, language);
}

std::string menuItemsFileBytes(const MenuTree& tree, int language) {
    GeneratedCode items;
    items.reserve(tree.bulkText().size() + tree.size() * 8, tree.size());
    appendMenuItemLines(items, tree, language);
    std::string bytes = items.joined();
    bytes += "\r\n";
    return bytes;
}

void menuItemsFileInto(CodeSink& sink, const MenuTree& tree, int language) {
    SinkWriter out(sink, "", expectedBytes(tree, 0));
    menuItemLines(out, tree, language);
    out.add("\r\n");
    out.flush();
}

void repairButtonType(GeneratorOptions& options) {
    if (options.index(Opt::ButtonType) < 0)
        options.setIndex(Opt::ButtonType, 0);
}

GeneratedCode generateAppletBlock(const GeneratorOptions& o, const MenuTree& tree, int language,
                                  std::string_view scriptSource,
                                  std::vector<std::size_t>* linkEnds) {
    GeneratedCode code;
    code.reserve(tree.size() * 64 + 4096, tree.size() + 64);
    CodeLines out(code);
    appletHead(out, o);
    menuItemLines(out, tree, language);
    std::string scriptLine = R"(<script src=")";
    scriptLine += scriptSource;
    scriptLine += R"("></script>)";
    appletTail(
        out, o,
        [&](CodeLines& to) {
            PlainLinks list(language, linkEnds);
            tree.forEachPreorder([&](NodeId id, int level) {
                list.item(to, static_cast<std::size_t>(level), tree.text(id));
            });
            list.finish(to);
        },
        scriptLine);
    return code;
}

GeneratedCode generate(const GeneratorOptions& o, const MenuTree& tree, GenerationMode mode,
                       int language) {
    GeneratedCode code;
    // Item lines take at most their text plus braces and bars; the block around them ~2 KiB.
    code.reserve(tree.size() * 64 + 4096, tree.size() + 64);
    CodeLines out(code);
    if (mode == GenerationMode::MenuItemsOnly)
        menuItemLines(out, tree, language);
    else
        fullPage(out, o, tree, language);
    return code;
}

void generateInto(CodeSink& sink, const GeneratorOptions& o, const MenuTree& tree,
                  GenerationMode mode, int language) {
    SinkWriter out(sink, "\r\n", expectedBytes(tree, 4096));
    if (mode == GenerationMode::MenuItemsOnly)
        menuItemLines(out, tree, language);
    else
        fullPage(out, o, tree, language);
    out.flush();
}

struct TreeTextGenerator::Impl {
    Impl(CodeSink& sink, std::string_view lineEnd, std::size_t expected,
         const GeneratorOptions* options, int language, std::string_view closing)
        : out(sink, lineEnd, expected), options(options), language(language), closing(closing) {}
    SinkWriter out;
    const GeneratorOptions* options; // a full page's, or none
    int language;
    std::string_view closing; // what follows the items when there is no page around them
    TreeLineScanner lines;
    std::optional<UnfitLabel> unfitLabel;
    // The plain links list, written as the items pass and handed on after them.
    struct Links {
        explicit Links(int language) : list(language), out(kept, "\r\n", 1 << 16) {}
        SpillSink kept;
        PlainLinks list;
        SinkWriter out;
    };
    std::unique_ptr<Links> links;
};

TreeTextGenerator::TreeTextGenerator(CodeSink& sink, const GeneratorOptions& options,
                                     GenerationMode mode, int language, std::size_t expectedBytes)
    : m_impl(std::make_unique<Impl>(sink, "\r\n", expectedBytes + 4096,
                                    mode == GenerationMode::FullPage ? &options : nullptr, language,
                                    std::string_view())) {
    if (m_impl->options) {
        pageHead(m_impl->out, *m_impl->options);
        if (m_impl->options->isOn(Opt::IncludePlainLinks))
            m_impl->links = std::make_unique<Impl::Links>(language);
    }
}

TreeTextGenerator::TreeTextGenerator(CodeSink& sink, int language, std::size_t expectedBytes)
    : m_impl(std::make_unique<Impl>(sink, "", expectedBytes, nullptr, language, "\r\n")) {}

TreeTextGenerator::~TreeTextGenerator() = default;

std::size_t TreeTextGenerator::items(std::string_view bytes, bool last) {
    Impl& d = *m_impl;
    d.out.setReadableEnd(bytes.data() + bytes.size());
    return d.lines.scanItems(
        bytes, last,
        [&](std::size_t level, std::string_view text, std::size_t open, std::size_t close) {
            const LabelAndRemainder parts = labelAndRemainder(text, d.language, open, close);
            d.out.itemLine(level, parts.label, parts.remainder);
            if (!d.unfitLabel) {
                const std::size_t at =
                    firstUnfitCharacter(parts.label, bytes.data() + bytes.size());
                if (at != std::string_view::npos)
                    d.unfitLabel =
                        UnfitLabel{d.lines.lineCount(), std::string(text), parts.label[at]};
            }
            if (d.links)
                d.links->list.item(d.links->out, level, text);
        });
}

const std::optional<UnfitLabel>& TreeTextGenerator::firstUnfitLabel() const {
    return m_impl->unfitLabel;
}

void TreeTextGenerator::finish() {
    Impl& d = *m_impl;
    if (d.options) {
        pageTail(d.out, *d.options, [&](SinkWriter& to) {
            if (!d.links)
                return; // the option was turned on after the items began
            d.links->list.finish(d.links->out);
            d.links->out.flush();
            d.links->kept.replay(to);
        });
    } else
        d.out.add(d.closing);
    d.out.flush();
}

} // namespace tarvinex
