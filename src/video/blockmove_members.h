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

// The 32-bit members, named blockmove32_<rule>[_raw][_packed]_<col|row>[_pri]:
// (name, rule, form name, form, walk name, walk, suffix, priority).  Both
// walks have the same members, except that the opaque 8-bit members without
// priority exist only for the column walk.
#define BLOCK_MOVE32_PRI(X, walk_name, walk) \
  X(opaque_raw, opaque_raw, , b8, walk_name, walk, _pri, true) \
  X(opaque_raw, opaque_raw, _packed, p4, walk_name, walk, _pri, true) \
  X(keypen_raw, keypen_raw, , b8, walk_name, walk, _pri, true) \
  X(keypen_raw, keypen_raw, _packed, p4, walk_name, walk, _pri, true) \
  X(or_raw, or_raw, , b8, walk_name, walk, _pri, true) \
  X(keymask_raw, keymask_raw, , b8, walk_name, walk, _pri, true) \
  X(keycolor_raw, keycolor_raw, _packed, p4, walk_name, walk, _pri, true) \
  X(penaction_raw, penaction_raw, , b8, walk_name, walk, _pri, true) \
  X(alphapen_raw, alphapen_raw, , b8, walk_name, walk, _pri, true) \
  X(alpha_raw, alpha_raw, , b8, walk_name, walk, _pri, true) \
  X(opaque, opaque, , b8, walk_name, walk, _pri, true) \
  X(opaque, opaque, _packed, p4, walk_name, walk, _pri, true) \
  X(keypen, keypen, , b8, walk_name, walk, _pri, true) \
  X(keypen, keypen, _packed, p4, walk_name, walk, _pri, true) \
  X(or, or_, , b8, walk_name, walk, _pri, true) \
  X(keymask, keymask, , b8, walk_name, walk, _pri, true) \
  X(keycolor, keycolor, _packed, p4, walk_name, walk, _pri, true) \
  X(penaction, penaction, , b8, walk_name, walk, _pri, true) \
  X(alphapen, alphapen, , b8, walk_name, walk, _pri, true) \
  X(alpha, alpha, , b8, walk_name, walk, _pri, true)
#define BLOCK_MOVE32_PLAIN(X, walk_name, walk) \
  X(opaque_raw, opaque_raw, _packed, p4, walk_name, walk, , false) \
  X(keypen_raw, keypen_raw, , b8, walk_name, walk, , false) \
  X(or_raw, or_raw, , b8, walk_name, walk, , false) \
  X(keymask_raw, keymask_raw, , b8, walk_name, walk, , false) \
  X(alphapen_raw, alphapen_raw, , b8, walk_name, walk, , false) \
  X(alpha_raw, alpha_raw, , b8, walk_name, walk, , false) \
  X(opaque, opaque, _packed, p4, walk_name, walk, , false) \
  X(keypen, keypen, , b8, walk_name, walk, , false) \
  X(or, or_, , b8, walk_name, walk, , false) \
  X(keymask, keymask, , b8, walk_name, walk, , false) \
  X(alphapen, alphapen, , b8, walk_name, walk, , false) \
  X(alpha, alpha, , b8, walk_name, walk, , false)
#define BLOCK_MOVE32_MEMBERS(X) \
  BLOCK_MOVE32_PRI(X, col, cols) \
  X(opaque_raw, opaque_raw, , b8, col, cols, , false) \
  X(opaque, opaque, , b8, col, cols, , false) \
  BLOCK_MOVE32_PLAIN(X, col, cols) \
  BLOCK_MOVE32_PRI(X, row, rows) \
  BLOCK_MOVE32_PLAIN(X, row, rows)

#define BLOCK_MOVE32_DECLARE(name, rule, form_name, form, walk_name, walk, suffix, pri)          \
  inline constexpr auto blockmove32_##name##form_name##_##walk_name##suffix =                    \
      block_move_member<BlockMoveDepth32, BlockMoveRule::rule, SourceForm::form, DestWalk::walk, pri>;

BLOCK_MOVE32_MEMBERS(BLOCK_MOVE32_DECLARE)

// The stand-alone forms: the combinations the cores draw themselves, and
// raw twins of the keycolor ones, at every depth with the store narrowed
// to it.  Named like the 32-bit members; at 32 bits some are the cores' own
// cells.  16 and 32 bits have no column-wise opaque forms.
#define BLOCK_MOVE_STANDALONE_PRI(X, depth, walk_name, walk) \
  X(depth, keycolor_raw, keycolor_raw, , b8, walk_name, walk, _pri, true) \
  X(depth, keycolor, keycolor, , b8, walk_name, walk, _pri, true)
#define BLOCK_MOVE_STANDALONE_OPAQUE(X, depth, walk_name, walk) \
  X(depth, opaque_raw, opaque_raw, , b8, walk_name, walk, , false) \
  X(depth, opaque, opaque, , b8, walk_name, walk, , false)
#define BLOCK_MOVE_STANDALONE_PLAIN(X, depth, walk_name, walk) \
  X(depth, keypen_raw, keypen_raw, _packed, p4, walk_name, walk, , false) \
  X(depth, keycolor_raw, keycolor_raw, , b8, walk_name, walk, , false) \
  X(depth, keycolor_raw, keycolor_raw, _packed, p4, walk_name, walk, , false) \
  X(depth, penaction_raw, penaction_raw, , b8, walk_name, walk, , false) \
  X(depth, keypen, keypen, _packed, p4, walk_name, walk, , false) \
  X(depth, keycolor, keycolor, , b8, walk_name, walk, , false) \
  X(depth, keycolor, keycolor, _packed, p4, walk_name, walk, , false) \
  X(depth, penaction, penaction, , b8, walk_name, walk, , false)
#define BLOCK_MOVE_STANDALONE_WALKS(X, depth, col_opaque) \
  BLOCK_MOVE_STANDALONE_PRI(X, depth, col, cols) \
  col_opaque(X, depth, col, cols) \
  BLOCK_MOVE_STANDALONE_PLAIN(X, depth, col, cols) \
  BLOCK_MOVE_STANDALONE_PRI(X, depth, row, rows) \
  BLOCK_MOVE_STANDALONE_OPAQUE(X, depth, row, rows) \
  BLOCK_MOVE_STANDALONE_PLAIN(X, depth, row, rows)
#define BLOCK_MOVE_NO_FORMS(X, depth, walk_name, walk)
#define BLOCK_MOVE_STANDALONE(X) \
  BLOCK_MOVE_STANDALONE_WALKS(X, 8, BLOCK_MOVE_STANDALONE_OPAQUE) \
  BLOCK_MOVE_STANDALONE_WALKS(X, 16, BLOCK_MOVE_NO_FORMS) \
  BLOCK_MOVE_STANDALONE_WALKS(X, 32, BLOCK_MOVE_NO_FORMS)

#define BLOCK_MOVE_STANDALONE_DECLARE(depth, name, rule, form_name, form, walk_name, walk, suffix, pri) \
  inline constexpr auto blockmove##depth##_##name##form_name##_##walk_name##suffix =                    \
      block_move_member<BlockMoveDepth##depth, BlockMoveRule::rule, SourceForm::form, DestWalk::walk, pri>;

BLOCK_MOVE_STANDALONE(BLOCK_MOVE_STANDALONE_DECLARE)
