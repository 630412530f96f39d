| 68000 program of the synthetic ssf2 set: the scene's write table (read as
| data), and between entries the Z80's tick count copied from its shared
| RAM at 0x618000.
        .include "cps1_player.inc"
        .equ    SHARED, 0x618000
        .include "qsound_ticks_copy.inc"
