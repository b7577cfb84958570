#pragma once

#include "publish/page_encoding.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A page's menu block in the page's own bytes, and the page with another block in its place.
//
//   page bytes -> PageEncoding -> text as UTF-8 -> findMenuBlock (import/menu_block.h) -> the
//   block's place in the text -> its place in the bytes; the page's line end
//   page bytes + a block in the page's encoding -> the bytes before the block, the new block,
//   the bytes after it: nothing else of the page changes

namespace tarvinex {

struct PageBlock {
    std::size_t begin = 0; // the block's place in the page's bytes
    std::size_t end = 0;
    std::string lineEnd; // the page's: that of its first line; CR LF for a page of one line
    PageEncoding encoding;
};

// The block of the page's menu applet (the first, or the one named appletName): nothing when the
// page holds none. Throws Error when the page cannot be read as text in its encoding, or is left
// to the parser and past its limits.
std::optional<PageBlock> findPageBlock(std::string_view bytes, std::string_view appletName);

// The page's bytes with those of the block replaced by blockBytes.
std::string replacePageBlock(std::string_view bytes, const PageBlock& block,
                             std::string_view blockBytes);

} // namespace tarvinex
