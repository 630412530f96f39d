| 68000 program of the synthetic QSound-board set: the scene's write table,
| and between entries the Z80's tick count copied from its shared RAM at
| 0xf18000.
        .include "cps1_player.inc"
        .equ    SHARED, 0xf18000
        .include "qsound_ticks_copy.inc"
