#include "model/menu_tree.h"

#include <gtest/gtest.h>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace tarvinex {
namespace {

// "level:text" of every node in pre-order.
std::vector<std::string> dump(const MenuTree& tree) {
    std::vector<std::string> out;
    tree.forEachPreorder([&](NodeId id, int level) {
        EXPECT_EQ(tree.level(id), level);
        out.push_back(std::to_string(level) + ":" + std::string(tree.text(id)));
    });
    return out;
}

struct Sample {
    MenuTree tree;
    NodeId home, products, tools, sep, parts, contact;
    Sample() {
        home = tree.appendChild(kNoNode, "Home");
        products = tree.appendChild(kNoNode, "Products");
        tools = tree.appendChild(products, "Tools");
        sep = tree.appendChild(products, "-[-]");
        parts = tree.appendChild(tools, "Parts");
        contact = tree.appendChild(kNoNode, "Contact");
    }
};

TEST(MenuTreeTest, PreorderIndexLevelAndNavigation) {
    Sample s;
    EXPECT_EQ(dump(s.tree), (std::vector<std::string>{"0:Home", "0:Products", "1:Tools", "2:Parts",
                                                      "1:-[-]", "0:Contact"}));
    EXPECT_EQ(s.tree.size(), 6u);
    EXPECT_EQ(s.tree.nodeIndex(s.parts), 3u);
    EXPECT_EQ(s.tree.nodeAt(4), s.sep);
    EXPECT_EQ(s.tree.nodeAt(6), kNoNode);
    EXPECT_EQ(s.tree.childCount(kNoNode), 3u);
    EXPECT_EQ(s.tree.childAt(s.products, 1), s.sep);
    EXPECT_EQ(s.tree.row(s.contact), 2u);
    EXPECT_EQ(s.tree.parent(s.parts), s.tools);
}

// A walk over one subtree: its top at depth 0, nothing outside it, nodes after it left alone
// whether or not they are its siblings; a walker that returns false stops there.
TEST(MenuTreeTest, RowsCountedFromEitherEnd) {
    // Lists of one to seven nodes, under a parent and on the top level: every row is right
    // whichever end is nearer.
    for (std::size_t count = 1; count <= 7; ++count) {
        MenuTree tree;
        const NodeId parent = tree.appendChild(kNoNode, "parent");
        for (std::size_t i = 0; i < count; ++i) {
            tree.appendChild(parent, "child");
            tree.appendChild(kNoNode, "top");
        }
        for (std::size_t i = 0; i < count; ++i) {
            EXPECT_EQ(tree.row(tree.childAt(parent, i)), i) << count << " children";
            EXPECT_EQ(tree.row(tree.childAt(kNoNode, i + 1)), i + 1) << count << " top-level";
        }
    }
}

// Long sibling lists are indexed once a position in them is asked for; every kind of change
// afterwards (inserts, removals, moves within and between lists, a removed parent whose slots
// are reused) keeps rows and children in rows equal to what walking the list gives.
TEST(MenuTreeTest, LongListsKeepTheirRowsThroughChanges) {
    MenuTree tree;
    const NodeId parent = tree.appendChild(kNoNode, "parent");
    for (int i = 0; i < 150; ++i) {
        tree.appendChild(parent, "child");
        tree.appendChild(kNoNode, "top");
    }
    const auto check = [&](NodeId family, int step) {
        std::size_t i = 0;
        for (NodeId c = tree.firstChildOf(family); c != kNoNode; c = tree.nextSibling(c), ++i) {
            ASSERT_EQ(tree.childAt(family, i), c) << "step " << step << ", row " << i;
            ASSERT_EQ(tree.row(c), i) << "step " << step;
        }
        ASSERT_EQ(i, tree.childCount(family)) << "step " << step;
        ASSERT_EQ(tree.childAt(family, i), kNoNode);
    };
    std::mt19937 random(7);
    const auto pick = [&](std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
    };
    for (int step = 0; step < 400; ++step) {
        const NodeId family = step % 2 ? parent : kNoNode;
        const std::size_t count = tree.childCount(family);
        switch (step % 7) {
        case 0:
        case 1:
            tree.insertNode(family, pick(count + 1), "new");
            break;
        case 2: {
            const NodeId victim = tree.childAt(family, pick(count));
            if (victim != parent)
                tree.removeSubtree(victim);
            break;
        }
        case 3:
        case 4:
            tree.moveNode(tree.childAt(family, pick(count)), family, pick(count));
            break;
        case 5: {
            // Across lists: from one long list into the other.
            const NodeId node = tree.childAt(parent, pick(tree.childCount(parent)));
            tree.moveNode(node, kNoNode, pick(tree.childCount(kNoNode) + 1));
            break;
        }
        default: {
            // A long list under a parent that goes away; its slots come back as new nodes.
            const NodeId doomed = tree.appendChild(kNoNode, "doomed");
            for (int i = 0; i < 100; ++i)
                tree.appendChild(doomed, "gone");
            EXPECT_EQ(tree.row(tree.childAt(doomed, 70)), 70u);
            tree.removeSubtree(doomed);
            for (int i = 0; i < 100; ++i)
                tree.insertNode(parent, pick(tree.childCount(parent) + 1), "reused");
            break;
        }
        }
        check(kNoNode, step);
        check(parent, step);
    }
}

TEST(MenuTreeTest, WalkOverOneSubtree) {
    Sample s;
    const auto walk = [&](NodeId root) {
        std::vector<std::string> out;
        s.tree.forEachInSubtree(root, [&](NodeId id, int depth) {
            out.push_back(std::to_string(depth) + ":" + std::string(s.tree.text(id)));
        });
        return out;
    };
    using Lines = std::vector<std::string>;
    EXPECT_EQ(walk(s.products), (Lines{"0:Products", "1:Tools", "2:Parts", "1:-[-]"}));
    EXPECT_EQ(walk(s.tools), (Lines{"0:Tools", "1:Parts"}));
    EXPECT_EQ(walk(s.home), (Lines{"0:Home"}));
    EXPECT_EQ(walk(s.sep), (Lines{"0:-[-]"}));
    EXPECT_EQ(walk(s.contact), (Lines{"0:Contact"}));
    EXPECT_EQ(walk(kNoNode), dump(s.tree));

    std::vector<NodeId> seen;
    s.tree.forEachInSubtree(kNoNode, [&](NodeId id, int) {
        seen.push_back(id);
        return id != s.parts;
    });
    EXPECT_EQ(seen, (std::vector<NodeId>{s.home, s.products, s.tools, s.parts}));
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(s.tree.nodeAt(i), seen[i]);
        EXPECT_EQ(s.tree.nodeIndex(seen[i]), i);
    }
}

TEST(MenuTreeTest, RemoveSubtreeAndReuseSlots) {
    Sample s;
    s.tree.removeSubtree(s.products);
    EXPECT_EQ(dump(s.tree), (std::vector<std::string>{"0:Home", "0:Contact"}));
    EXPECT_FALSE(s.tree.isValid(s.tools));
    const NodeId again = s.tree.appendChild(s.home, "New");
    EXPECT_TRUE(s.tree.isValid(again));
    EXPECT_EQ(dump(s.tree), (std::vector<std::string>{"0:Home", "1:New", "0:Contact"}));
    s.tree.removeSubtree(s.home);
    s.tree.removeSubtree(s.contact);
    EXPECT_TRUE(s.tree.empty());
    EXPECT_EQ(s.tree.firstTopLevel(), kNoNode);
}

TEST(MenuTreeTest, MoveBeforeTarget) {
    Sample s;
    // Onto a first child: becomes that parent's first child, with its subtree.
    ASSERT_TRUE(s.tree.moveBefore(s.contact, s.tools));
    EXPECT_EQ(dump(s.tree), (std::vector<std::string>{"0:Home", "0:Products", "1:Contact",
                                                      "1:Tools", "2:Parts", "1:-[-]"}));
    // A subtree moves as a whole, up to the top level.
    ASSERT_TRUE(s.tree.moveBefore(s.tools, s.home));
    EXPECT_EQ(dump(s.tree), (std::vector<std::string>{"0:Tools", "1:Parts", "0:Home", "0:Products",
                                                      "1:Contact", "1:-[-]"}));
}

TEST(MenuTreeTest, MoveRefusedOntoItselfOrDescendant) {
    Sample s;
    const auto before = dump(s.tree);
    EXPECT_FALSE(s.tree.moveBefore(s.products, s.products));
    EXPECT_FALSE(s.tree.moveBefore(s.products, s.parts));
    EXPECT_FALSE(s.tree.moveBefore(s.tools, s.parts));
    EXPECT_EQ(dump(s.tree), before);
}

TEST(MenuTreeTest, SetTextKeepsOtherTextsThroughCompaction) {
    MenuTree tree;
    const NodeId a = tree.appendChild(kNoNode, "a");
    const NodeId b = tree.appendChild(kNoNode, "bbb");
    const std::string big(300000, 'x');
    for (int i = 0; i < 20; ++i) // enough garbage to trigger compaction several times
        tree.setText(a, big + std::to_string(i));
    tree.setText(b, "b");
    EXPECT_EQ(tree.text(a), big + "19");
    EXPECT_EQ(tree.text(b), "b");
    tree.setText(a, "");
    EXPECT_EQ(tree.text(a), "");
}

// Texts of 16 MiB and more keep their length outside the node record.
TEST(MenuTreeTest, TextsAboveSixteenMebibytes) {
    const std::string huge = std::string(std::size_t{1} << 24, 'h') + "tail";
    MenuTree tree;
    const NodeId a = tree.appendChild(kNoNode, huge);
    const NodeId b = tree.appendChild(a, "b");
    EXPECT_EQ(tree.text(a), huge);
    tree.setText(b, huge + "!"); // grows into a long text
    EXPECT_EQ(tree.text(b), huge + "!");
    tree.setText(a, "short"); // shrinks in place
    EXPECT_EQ(tree.text(a), "short");
    tree.removeSubtree(b);
    const NodeId c = tree.appendChild(kNoNode, "c"); // takes b's slot
    EXPECT_EQ(tree.text(c), "c");
    EXPECT_EQ(tree.copy(kNoNode).texts, (std::vector<std::string>{"short", "c"}));

    MenuTree loaded; // a long line of a loaded buffer stays where it is
    loaded.beginReset("x\r\n" + huge);
    loaded.appendChildSpan(kNoNode, 0, 1);
    const NodeId big = loaded.appendChildSpan(kNoNode, 3, huge.size());
    loaded.endReset();
    EXPECT_EQ(loaded.text(big), huge);
    EXPECT_EQ(loaded.lastTopLevel(), big);
    EXPECT_EQ(loaded.previousSibling(big), loaded.firstTopLevel());
}

struct ResetCounter : MenuTree::Observer {
    int before = 0, after = 0;
    void treeAboutToBeReset() override { ++before; }
    void treeReset() override { ++after; }
};

TEST(MenuTreeTest, ClearTellsTheObserver) {
    Sample s;
    ResetCounter counter;
    s.tree.setObserver(&counter);
    s.tree.clear();
    EXPECT_TRUE(s.tree.empty());
    EXPECT_EQ(counter.before, 1);
    EXPECT_EQ(counter.after, 1);
}

// Replays the observer's reports on a copy of the structure kept by the reports alone, the way a
// Qt view does, and checks each report against the tree as it stands at that moment.
struct Replayer : MenuTree::Observer {
    const MenuTree& tree;
    std::map<NodeId, std::vector<NodeId>> children; // kNoNode: the top level
    NodeId pendingParent = kNoNode;
    std::size_t pendingRow = 0;
    NodeId moveDestination = kNoNode;
    std::size_t moveRow = 0;
    int resets = 0, texts = 0;
    bool inside = false; // between an "about to" and its confirmation

    explicit Replayer(const MenuTree& t) : tree(t) { rebuild(); }

    void rebuild() {
        children.clear();
        children[kNoNode];
        tree.forEachPreorder([&](NodeId id, int) { children[tree.parent(id)].push_back(id); });
    }
    void treeAboutToBeReset() override { begin(); }
    void treeReset() override {
        end();
        ++resets;
        rebuild();
    }
    void nodeAboutToBeInserted(NodeId parent, std::size_t row) override {
        begin();
        ASSERT_LE(row, children[parent].size());
        pendingParent = parent;
        pendingRow = row;
    }
    void nodeInserted(NodeId node) override {
        end();
        EXPECT_EQ(tree.parent(node), pendingParent);
        auto& list = children[pendingParent];
        list.insert(list.begin() + static_cast<long>(pendingRow), node);
        // A view asks for the children of an inserted node afresh (a slot may be reused).
        const std::size_t depth = static_cast<std::size_t>(tree.level(node));
        children[node].clear();
        for (NodeId k = tree.firstChild(node); k != kNoNode && tree.isInSubtree(k, node);
             k = tree.nextInPreorder(k)) {
            if (static_cast<std::size_t>(tree.level(k)) <= depth)
                break;
            children[k].clear();
            children[tree.parent(k)].push_back(k);
        }
    }
    void nodeAboutToBeRemoved(NodeId parent, std::size_t row) override {
        begin();
        ASSERT_LT(row, children[parent].size());
        // The node is still in place when announced.
        EXPECT_EQ(tree.childAt(parent, row), children[parent][row]);
        pendingParent = parent;
        pendingRow = row;
    }
    void nodeRemoved(NodeId formerParent) override {
        end();
        EXPECT_EQ(formerParent, pendingParent);
        auto& list = children[pendingParent];
        list.erase(list.begin() + static_cast<long>(pendingRow));
    }
    void nodeAboutToBeMoved(NodeId from, std::size_t row, NodeId to,
                            std::size_t destination) override {
        begin();
        ASSERT_LT(row, children[from].size());
        ASSERT_LE(destination, children[to].size());
        // Qt refuses a move onto the node's own place.
        if (from == to) {
            EXPECT_TRUE(destination != row && destination != row + 1);
        }
        pendingParent = from;
        pendingRow = row;
        moveDestination = to;
        moveRow = destination;
    }
    void nodeMoved(NodeId node, NodeId formerParent) override {
        end();
        EXPECT_EQ(formerParent, pendingParent);
        auto& from = children[pendingParent];
        EXPECT_EQ(from[pendingRow], node);
        from.erase(from.begin() + static_cast<long>(pendingRow));
        std::size_t at = moveRow;
        if (pendingParent == moveDestination && moveRow > pendingRow)
            --at;
        auto& to = children[moveDestination];
        to.insert(to.begin() + static_cast<long>(at), node);
    }
    void textChanged(NodeId) override {
        EXPECT_FALSE(inside);
        ++texts;
    }
    void begin() {
        EXPECT_FALSE(inside) << "a report inside another change";
        inside = true;
    }
    void end() {
        EXPECT_TRUE(inside);
        inside = false;
    }
    // The copy agrees with the tree (children of removed nodes are never looked at again).
    void check() const {
        std::map<NodeId, std::vector<NodeId>> actual;
        actual[kNoNode];
        tree.forEachPreorder([&](NodeId id, int) { actual[tree.parent(id)].push_back(id); });
        for (const auto& [parent, list] : actual) {
            auto it = children.find(parent);
            ASSERT_NE(it, children.end());
            EXPECT_EQ(it->second, list);
        }
        for (const auto& [parent, list] : actual)
            EXPECT_EQ(tree.childCount(parent), list.size());
    }
};

TEST(MenuTreeEditingTest, ReportsMatchEveryChange) {
    Sample s;
    Replayer r(s.tree);
    s.tree.setObserver(&r);
    // Insert in the middle, at the front, at the end.
    const NodeId mid = s.tree.insertNode(s.products, 1, "Mid");
    s.tree.insertNode(kNoNode, 0, "First");
    s.tree.appendChild(s.parts, "Leaf");
    r.check();
    EXPECT_EQ(dump(s.tree),
              (std::vector<std::string>{"0:First", "0:Home", "0:Products", "1:Tools", "2:Parts",
                                        "3:Leaf", "1:Mid", "1:-[-]", "0:Contact"}));
    // Moves down and up within a level, across levels, to the end of a level.
    EXPECT_TRUE(s.tree.moveNode(s.home, kNoNode, 2));
    r.check();
    EXPECT_TRUE(s.tree.moveNode(s.sep, s.products, 0));
    r.check();
    EXPECT_TRUE(s.tree.moveNode(s.tools, kNoNode, 4));
    r.check();
    EXPECT_TRUE(s.tree.moveNode(s.contact, s.home, 0));
    r.check();
    EXPECT_EQ(dump(s.tree),
              (std::vector<std::string>{"0:First", "0:Products", "1:-[-]", "1:Mid", "0:Home",
                                        "1:Contact", "0:Tools", "1:Parts", "2:Leaf"}));
    // Refused: onto its own place, into itself or its subtree.
    EXPECT_FALSE(s.tree.moveNode(s.home, kNoNode, 2));
    EXPECT_FALSE(s.tree.moveNode(s.tools, s.parts, 0));
    EXPECT_FALSE(s.tree.moveNode(s.tools, s.tools, 0));
    s.tree.setText(mid, "Middle");
    s.tree.setText(mid, "M");
    EXPECT_EQ(r.texts, 2);
    // Removing everything, the last node included, is reported node by node, never as a reset.
    while (!s.tree.empty()) {
        s.tree.removeSubtree(s.tree.lastTopLevel());
        r.check();
    }
    EXPECT_EQ(r.resets, 0);
    s.tree.setObserver(nullptr);
}

TEST(MenuTreeEditingTest, RandomEditsKeepReportsAndCountsRight) {
    MenuTree tree;
    Replayer r(tree);
    tree.setObserver(&r);
    std::mt19937 random(20261217);
    std::vector<NodeId> nodes;
    const auto pick = [&]() { return nodes[random() % nodes.size()]; };
    for (int step = 0; step < 3000; ++step) {
        nodes.clear();
        tree.forEachPreorder([&](NodeId id, int) { nodes.push_back(id); });
        const unsigned what = nodes.empty() ? 0 : random() % 6;
        if (what <= 1) {
            const NodeId parent = nodes.empty() || random() % 3 == 0 ? kNoNode : pick();
            tree.insertNode(parent, random() % (tree.childCount(parent) + 1), "n");
        } else if (what == 2 && nodes.size() > 30) {
            tree.removeSubtree(pick());
        } else if (what == 3) {
            const NodeId node = pick();
            const NodeId parent = random() % 4 == 0 ? kNoNode : pick();
            tree.moveNode(node, parent, random() % (tree.childCount(parent) + 1));
        } else if (what == 4) {
            tree.moveBefore(pick(), pick());
        } else {
            tree.setText(pick(), std::string(random() % 40, 'x'));
        }
        r.check();
        if (::testing::Test::HasFailure()) {
            FAIL() << "at step " << step;
        }
    }
    tree.setObserver(nullptr);
}

TEST(MenuTreeEditingTest, CopiesGoBackAsOneInsertionOrOneReset) {
    Sample s;
    const auto whole = s.tree.copy(kNoNode);
    const auto products = s.tree.copy(s.products);
    EXPECT_EQ(products.levels, (std::vector<std::uint32_t>{0, 1, 2, 1}));
    Replayer r(s.tree);
    s.tree.setObserver(&r);
    s.tree.removeSubtree(s.products);
    const NodeId back = s.tree.insertCopy(kNoNode, 1, products);
    r.check();
    EXPECT_EQ(s.tree.text(back), "Products");
    EXPECT_EQ(s.tree.copy(kNoNode), whole);
    EXPECT_TRUE(s.tree.matches(whole));
    // A copy that differs in one level, one text or one node more or less does not match.
    auto deeper = whole;
    deeper.levels.back() = 1;
    auto renamed = whole;
    renamed.texts[2] = "Tool";
    auto shorter = whole;
    shorter.levels.pop_back();
    shorter.texts.pop_back();
    for (const TreeCopy* other :
         std::vector<const TreeCopy*>{&deeper, &renamed, &shorter, &products})
        EXPECT_FALSE(s.tree.matches(*other));
    s.tree.clear();
    s.tree.assign(whole);
    EXPECT_EQ(r.resets, 2);
    EXPECT_EQ(dump(s.tree), (std::vector<std::string>{"0:Home", "0:Products", "1:Tools", "2:Parts",
                                                      "1:-[-]", "0:Contact"}));
    s.tree.setObserver(nullptr);
}

// A chain far deeper than any call stack: every walk must be a loop.
TEST(MenuTreeTest, VeryDeepChain) {
    MenuTree tree;
    constexpr int kDepth = 200000;
    NodeId n = kNoNode;
    for (int i = 0; i < kDepth; ++i)
        n = tree.appendChild(n, "x");
    int deepest = -1;
    std::size_t count = 0;
    tree.forEachPreorder([&](NodeId, int level) {
        deepest = level;
        ++count;
    });
    EXPECT_EQ(count, static_cast<std::size_t>(kDepth));
    EXPECT_EQ(deepest, kDepth - 1);
    EXPECT_EQ(tree.nodeIndex(n), static_cast<std::size_t>(kDepth - 1));
    tree.removeSubtree(tree.firstTopLevel());
    EXPECT_TRUE(tree.empty());
}

} // namespace
} // namespace tarvinex
