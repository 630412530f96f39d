| 68000 program of the synthetic ssf2 set: the scene's write table (read as
| data), and between entries the Z80's tick count copied from its shared
| RAM (the Z80 byte n is the low byte of the 68000 word 0x618000 + 2n).
        .include "cps1_player.inc"
idle:   move.b  0x618003,%d0            | high byte
        lsl.w   #8,%d0
        move.b  0x618001,%d0            | low byte
        move.w  %d0,0xff0002
        rts
