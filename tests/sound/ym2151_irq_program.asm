; Sound program of the YM2151 interrupt test: timer A interrupts the Z80
; through RST 38h (IM 1); each interrupt is counted at 0x8000 and cleared.
count:  equ 0x8000
ym_reg: equ 0xf000
ym_dat: equ 0xf001

        org 0x0000
        di
        ld sp,0x0000
        jp start

        ds 0x0038-$     ; z80asm packs its output: pad up to the vector
        push af
        ld a,(count)
        inc a
        ld (count),a
        ld a,0x14
        ld (ym_reg),a
        ld a,0x15       ; clear A's flag; A keeps running with its interrupt
        ld (ym_dat),a
        pop af
        ei
        ret

start:  xor a
        ld (count),a
        ld a,0x10
        ld (ym_reg),a
        ld a,0xc0       ; timer A = 0x300: 256 x 64 clocks
        ld (ym_dat),a
        ld a,0x11
        ld (ym_reg),a
        xor a
        ld (ym_dat),a
        ld a,0x14
        ld (ym_reg),a
        ld a,0x15
        ld (ym_dat),a
        im 1
        ei
loop:   halt
        jr loop
