#include "model/menu_tree.h"

#include <gtest/gtest.h>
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

TEST(MenuTreeTest, IconsFollowStructure) {
    Sample s;
    EXPECT_EQ(s.tree.icon(s.products, false), kIconClosedFolder);
    EXPECT_EQ(s.tree.icon(s.products, true), kIconOpenFolder);
    EXPECT_EQ(s.tree.icon(s.home, false), kIconPage);
    EXPECT_EQ(s.tree.icon(s.home, true), kIconSelectedPage);
    s.tree.removeSubtree(s.parts);
    EXPECT_EQ(s.tree.icon(s.tools, false), kIconPage);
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
