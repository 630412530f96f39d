| 68000 program of the synthetic samsho set (see
| tools/synthset/neogeo_layouts.h): a 2 MB program, the first file at
| 0x000000 and the second the bank at 0x200000.  The reset vector enters the
| system ROM, which comes back at 0x400; from there the program jumps to
| its main loop in the upper half of the bank.  The loop, which only runs
| when the second file's upper half is in place, marks work RAM, sets the
| backdrop colour and counts its turns.
        .equ    MARK, 0x10fd00
        .equ    TURNS, 0x10fd04
        .equ    BACKDROP, 0x401ffe
        .equ    MAIN_LOOP, 0x280004
        .equ    MAIN_LOOP_IN_IMAGE, 0x180004    | where the region holds it

        .include "neogeo_layout_start.inc"
        jmp     MAIN_LOOP

        .org MAIN_LOOP_IN_IMAGE, 0xff
main_loop:
        move.l  #0x55505052,MARK        | "UPPR"
        move.w  #0x0f5a,BACKDROP
1:      addq.l  #1,TURNS
        bra.s   1b
