; CPS2 sound program for the machine run: counts its interrupts (IM 1) in
; the shared RAM at 0xc000 (low byte) and 0xc001, and waits.
count:  equ 0xc000

        org 0x0000
        di
        ld sp,0xfff0
        jp start

        ds 0x0038-$     ; z80asm packs its output: pad up to the vector
        push hl
        ld hl,(count)
        inc hl
        ld (count),hl
        pop hl
        ei
        ret

start:  ld hl,0
        ld (count),hl
        im 1
        ei
idle:   jr idle
