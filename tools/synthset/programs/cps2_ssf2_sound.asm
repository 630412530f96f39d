; Z80 program of the synthetic ssf2 set: counts its 250 Hz interrupts (IM 1)
; in the first two bytes of the RAM the 68000 shares, waits for a command
; byte at 0xc010, then plays the QSound writes of the table at 0x1000.
command: equ 0xc010
table:   equ 0x1000

        include "qsound_ticks.inc"
        xor a
        ld (command),a
        ei
wait:   ld a,(command)
        or a
        jr z,wait
        ld hl,table
        ld b,(hl)
        inc hl
next:   ld a,(hl)       ; data high, data low, register
        ld (0xd000),a
        inc hl
        ld a,(hl)
        ld (0xd001),a
        inc hl
        ld a,(hl)
        ld (0xd002),a
        inc hl
        djnz next
idle:   jr idle
