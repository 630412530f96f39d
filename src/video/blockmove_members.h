// The named members of the block-move family, made from one list:
// block_move<depth>_<rule>_<form>_<walk>[_pri], each taking the argument
// list of its rule (colour pens or base, then priority row and mask, then
// game colours, pen argument and alpha pen where the rule has them).
#pragma once

#include "video/blockmove.h"

// (name, rule, form) entries per depth, walk and priority.  Both walks have
// the same members, except that the 16-bit opaque b8 members without
// priority exist only for the cols walk.
#define BLOCK_MOVE_SHARED_PRI(X, depth, walk) \
  X(depth, opaque_raw_, opaque_raw, b8, walk, _pri, true) \
  X(depth, opaque_raw_, opaque_raw, p4, walk, _pri, true) \
  X(depth, keypen_raw_, keypen_raw, b8, walk, _pri, true) \
  X(depth, keypen_raw_, keypen_raw, p4, walk, _pri, true) \
  X(depth, or_raw_, or_raw, b8, walk, _pri, true) \
  X(depth, keymask_raw_, keymask_raw, b8, walk, _pri, true) \
  X(depth, keycolor_raw_, keycolor_raw, p4, walk, _pri, true) \
  X(depth, penaction_raw_, penaction_raw, b8, walk, _pri, true) \
  X(depth, opaque_, opaque, b8, walk, _pri, true) \
  X(depth, opaque_, opaque, p4, walk, _pri, true) \
  X(depth, keypen_, keypen, b8, walk, _pri, true) \
  X(depth, keypen_, keypen, p4, walk, _pri, true) \
  X(depth, or_, or_, b8, walk, _pri, true) \
  X(depth, keymask_, keymask, b8, walk, _pri, true) \
  X(depth, keycolor_, keycolor, p4, walk, _pri, true) \
  X(depth, penaction_, penaction, b8, walk, _pri, true)
#define BLOCK_MOVE_SHARED_PLAIN(X, depth, walk) \
  X(depth, opaque_raw_, opaque_raw, p4, walk, , false) \
  X(depth, keypen_raw_, keypen_raw, b8, walk, , false) \
  X(depth, or_raw_, or_raw, b8, walk, , false) \
  X(depth, keymask_raw_, keymask_raw, b8, walk, , false) \
  X(depth, opaque_, opaque, p4, walk, , false) \
  X(depth, keypen_, keypen, b8, walk, , false) \
  X(depth, or_, or_, b8, walk, , false) \
  X(depth, keymask_, keymask, b8, walk, , false)
#define BLOCK_MOVE_ALPHA(X, depth, walk, suffix, pri) \
  X(depth, alphapen_raw_, alphapen_raw, b8, walk, suffix, pri) \
  X(depth, alpha_raw_, alpha_raw, b8, walk, suffix, pri) \
  X(depth, alphapen_, alphapen, b8, walk, suffix, pri) \
  X(depth, alpha_, alpha, b8, walk, suffix, pri)

#define BLOCK_MOVE8_MEMBERS(X) \
  BLOCK_MOVE_SHARED_PRI(X, 8, cols) \
  BLOCK_MOVE_SHARED_PLAIN(X, 8, cols) \
  BLOCK_MOVE_SHARED_PRI(X, 8, rows) \
  BLOCK_MOVE_SHARED_PLAIN(X, 8, rows)

#define BLOCK_MOVE16_MEMBERS(X) \
  BLOCK_MOVE_SHARED_PRI(X, 16, cols) \
  BLOCK_MOVE_ALPHA(X, 16, cols, _pri, true) \
  BLOCK_MOVE_SHARED_PLAIN(X, 16, cols) \
  BLOCK_MOVE_ALPHA(X, 16, cols, , false) \
  X(16, opaque_raw_, opaque_raw, b8, cols, , false) \
  X(16, opaque_, opaque, b8, cols, , false) \
  BLOCK_MOVE_SHARED_PRI(X, 16, rows) \
  BLOCK_MOVE_ALPHA(X, 16, rows, _pri, true) \
  BLOCK_MOVE_SHARED_PLAIN(X, 16, rows) \
  BLOCK_MOVE_ALPHA(X, 16, rows, , false)

// Each entry gives the name's rule part (with its underscore: the rule or_
// is named "or") and the rule.
#define BLOCK_MOVE_DECLARE(depth, name, rule, form, walk, suffix, pri)               \
  inline constexpr auto block_move##depth##_##name##form##_##walk##suffix =             \
      block_move_member<BlockMoveDepth##depth, BlockMoveRule::rule, SourceForm::form, \
                        DestWalk::walk, pri>;

BLOCK_MOVE8_MEMBERS(BLOCK_MOVE_DECLARE)
BLOCK_MOVE16_MEMBERS(BLOCK_MOVE_DECLARE)
