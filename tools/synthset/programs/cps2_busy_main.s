| 68000 program of the busy synthetic ssf2 set: the scene's write table
| (read as data), and every frame the busy part of cps_busy_frame.inc.
        .include "cps1_player.inc"
        .equ    CPS2, 1
        .equ    REGS, 0x804100
        .equ    SPRITES, 0x708000
        .equ    PALETTE, 0x914000
        .equ    CODE1, 0x0100
        .equ    CODE2, 0x0100
        .equ    CODE3, 0x0c00
        .equ    SPRITE_CODE, 0x0400
        .include "cps_busy_frame.inc"
