; Z80 program of the synthetic fatfury2 set (see
; tools/synthset/neogeo_layouts.h): at reset it writes the YM2610 bank-A
; register list at 0x1000 (a count byte, then register and value pairs,
; ports 4 and 5), which starts a looping Delta-T sample, then waits.  A
; command is taken from port 0 and answered with 0x80 | command.
        org 0x0000
        di
        ld sp,0xffff
        jp start

        ds 0x0066-$,0xff
        push af
        in a,(0)
        or 0x80
        out (0x0c),a
        pop af
        retn

start:  ld hl,0x1000
        ld b,(hl)
        inc hl
next:   ld a,(hl)
        out (4),a
        inc hl
        ld a,(hl)
        out (5),a
        inc hl
        djnz next
wait:   jr wait
