| 68000 program of the synthetic fatfury2 set (see
| tools/synthset/neogeo_layouts.h): after the system ROM's reset path it
| marks work RAM and waits; the Z80 program plays the sound on its own.
        .equ    MARK, 0x10fd00

        .include "neogeo_layout_start.inc"
        move.l  #0x57414954,MARK        | "WAIT"
1:      bra.s   1b
