; Z80 program of the synthetic QSound-board set: counts its 250 Hz
; interrupts (IM 1) in the first two bytes of the RAM the 68000 shares.
ticks:  equ 0xc000

        org 0x0000
        di
        ld sp,0x0000    ; the stack in the RAM at 0xf000-0xffff
        jp start

        ds 0x0038-$
        push hl
        ld hl,(ticks)
        inc hl
        ld (ticks),hl
        pop hl
        ei
        ret

start:  ld hl,0
        ld (ticks),hl
        im 1
        ei
idle:   jr idle
