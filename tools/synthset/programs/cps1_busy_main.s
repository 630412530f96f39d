| 68000 program of the busy synthetic OKI-board set: the scene's write
| table, and every frame the busy part of cps_busy_frame.inc.
        .include "cps1_player.inc"
        .equ    CPS2, 0
        .equ    REGS, 0x800100
        .equ    SPRITES, 0x920000
        .equ    PALETTE, 0x90c000
        .equ    CODE1, 0x4000
        .equ    CODE2, 0x1000
        .equ    CODE3, 0x0c00
        .equ    SPRITE_CODE, 0x0400
        .include "cps_busy_frame.inc"
