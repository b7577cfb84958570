// The tree file reader: the tree it builds against a plain, character-by-character reading of
// the same rules (levels, texts and the level message) over the file's text (UTF-8, or
// Windows-1252 where the bytes are not valid UTF-8), the tree's own links checked node by node, a
// tree file written and read again giving the same tree and the same bytes, and the generation
// straight from the bytes, read in pieces with their encoding decided on the way, giving the
// generation from the tree.
#include "codegen/generator.h"
#include "fuzz_check.h"
#include "io/error.h"
#include "model/menu_tree.h"
#include "model/options.h"
#include "model/text_encoding.h"
#include "store/tree_file.h"

#include <algorithm>
#include <cstdint>
#include <string>

namespace {

using namespace tarvinex;

struct Reading {
    TreeCopy nodes;
    std::string error;
};

Reading readPlainly(std::string_view bytes) {
    Reading r;
    std::size_t i = 0;
    std::size_t previous = 0;
    while (i < bytes.size()) {
        std::size_t indent = 0;
        for (; i < bytes.size() && (bytes[i] == '\t' || bytes[i] == ' '); ++i)
            ++indent;
        std::string text;
        for (; i < bytes.size() && bytes[i] != '\r' && bytes[i] != '\n' && bytes[i] != '\0'; ++i)
            text += bytes[i];
        const bool first = r.nodes.levels.empty();
        if (!first && indent > previous + 1) {
            r.error = "Invalid level (" + std::to_string(indent) + ") for item \"" + text + "\"";
            break;
        }
        previous = first ? 0 : indent;
        r.nodes.levels.push_back(static_cast<std::uint32_t>(previous));
        r.nodes.texts.push_back(text);
        if (i == bytes.size() || bytes[i] == '\0')
            break;
        if (bytes[i] == '\r')
            ++i;
        if (i < bytes.size() && bytes[i] == '\n')
            ++i;
    }
    return r;
}

// Every node's links agree with each other and with the counts.
void checkLinks(const MenuTree& tree) {
    std::size_t seen = 0;
    const auto checkChildren = [&](NodeId parent) {
        std::size_t count = 0;
        NodeId previous = kNoNode;
        for (NodeId c = tree.firstChildOf(parent); c != kNoNode; c = tree.nextSibling(c)) {
            FUZZ_CHECK(tree.isValid(c));
            FUZZ_CHECK(tree.parent(c) == parent);
            FUZZ_CHECK(tree.previousSibling(c) == previous);
            previous = c;
            ++count;
        }
        FUZZ_CHECK(count == tree.childCount(parent));
        FUZZ_CHECK((parent == kNoNode ? tree.lastTopLevel() : tree.lastChild(parent)) == previous);
        if (count > 0)
            FUZZ_CHECK(tree.childAt(parent, count - 1) == previous);
    };
    checkChildren(kNoNode);
    tree.forEachPreorder([&](NodeId id, int level) {
        FUZZ_CHECK(tree.level(id) == level);
        checkChildren(id);
        ++seen;
    });
    FUZZ_CHECK(seen == tree.size());
}

struct Collect : CodeSink {
    std::string bytes;
    void write(std::string_view piece) override { bytes += piece; }
};

// Bytes handed over in pieces the way readFileInPieces hands over a file's, with the rest of
// them to read ahead in.
class BytesInPieces : public ReadAhead {
public:
    BytesInPieces(std::string_view bytes, std::size_t pieceSize)
        : m_bytes(bytes), m_pieceSize(pieceSize) {}

    void readAll(const LookingPieceReader& use) {
        std::string buffer;
        for (bool last = false; !last;) {
            const std::size_t take = std::min(m_pieceSize, m_bytes.size() - m_next);
            buffer.append(m_bytes.substr(m_next, take));
            m_next += take;
            last = m_next == m_bytes.size();
            buffer.erase(0, use(buffer, last, *this));
        }
    }
    void read(const std::function<bool(std::string_view)>& look) override {
        for (std::size_t at = m_next; at < m_bytes.size(); at += m_pieceSize) {
            if (!look(m_bytes.substr(at, m_pieceSize)))
                return;
        }
    }

private:
    std::string_view m_bytes;
    std::size_t m_pieceSize;
    std::size_t m_next = 0;
};

// Generating from the bytes in pieces, as a file is read, gives what generating from the tree
// gives, or the tree's error. The piece size comes from the input.
void checkGenerationFromText(std::string_view bytes, const MenuTree& tree, const std::string& error,
                             const std::uint8_t* data, std::size_t size) {
    const std::size_t pieceSize = size == 0 ? 1 : data[0] % 13 + 1;
    const int language = size > 1 && data[1] % 2 ? 2 : 1;
    GeneratorOptions options;
    Collect streamed;
    std::string streamedError;
    try {
        TreeTextGenerator generator(streamed, options, GenerationMode::FullPage, language, 0);
        Utf8FromFilePieces text(
            [&](std::string_view piece, bool last) { return generator.items(piece, last); });
        BytesInPieces(bytes, pieceSize)
            .readAll([&](std::string_view piece, bool last, ReadAhead& ahead) {
                return text(piece, last, ahead);
            });
        generator.finish();
    } catch (const Error& e) {
        streamedError = e.what();
    }
    FUZZ_CHECK(streamedError == error);
    if (!error.empty())
        return;
    Collect whole;
    generateInto(whole, options, tree, GenerationMode::FullPage, language);
    FUZZ_CHECK(streamed.bytes == whole.bytes);
}

// The check of UTF-8 in pieces agrees with the check of the whole.
void checkUtf8InPieces(std::string_view bytes, std::size_t pieceSize) {
    Utf8Check check;
    for (std::size_t at = 0; at < bytes.size(); at += pieceSize)
        check.add(bytes.substr(at, pieceSize));
    FUZZ_CHECK(check.valid() == isValidUtf8(bytes));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes = fuzz::asText(data, size);
    const std::string text = utf8FromFileText(std::string(bytes));
    FUZZ_CHECK(isValidUtf8(text));
    const Reading expected = readPlainly(text);
    checkUtf8InPieces(bytes, size == 0 ? 1 : data[0] % 7 + 1);

    MenuTree tree;
    std::string error;
    try {
        readTreeText(tree, std::string(bytes));
    } catch (const Error& e) {
        error = e.what();
    }
    FUZZ_CHECK(error == expected.error);
    FUZZ_CHECK(tree.copy(kNoNode) == expected.nodes);
    checkLinks(tree);
    checkGenerationFromText(bytes, tree, error, data, size);

    // A text that begins with a blank would come back deeper: the format cannot hold it.
    for (const std::string& text : expected.nodes.texts) {
        if (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
            return 0;
    }
    const std::string written = treeFileBytes(tree);
    FUZZ_CHECK(isValidUtf8(written));
    MenuTree back;
    readTreeText(back, written);
    FUZZ_CHECK(back.copy(kNoNode) == expected.nodes);
    FUZZ_CHECK(treeFileBytes(back) == written);
    MenuTree assigned;
    assigned.assign(expected.nodes);
    FUZZ_CHECK(treeFileBytes(assigned) == written);
    return 0;
}
