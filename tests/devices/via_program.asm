; The program ROM of the VIA machine test.  VIA 0 at 0x7000-0x700f; its T1
; runs free at 1000 cycles a period with PB7 as a square wave, and every
; expiry interrupts through IM 1.
count:  equ 0x8000      ; interrupts taken (16 bits)
via:    equ 0x7000

        org 0x0000
        di
        ld sp,0x0000
        jp start

        ds 0x0038-$     ; z80asm packs its output
        ; IM 1: reading T1C-L acknowledges the VIA.
        push af
        push hl
        ld a,(via+4)
        ld hl,(count)
        inc hl
        ld (count),hl
        pop hl
        pop af
        ei
        ret

start:  ld hl,0
        ld (count),hl
        ld a,0x80       ; DDRB: PB7 an output
        ld (via+2),a
        ld a,0xc0       ; ACR: T1 continuous, PB7 follows it
        ld (via+11),a
        ld a,0xc0       ; IER: T1
        ld (via+14),a
        ld a,997 & 0xff ; latch 997: 1000 cycles a period
        ld (via+6),a
        ld a,997 >> 8
        ld (via+5),a
        im 1
        ei
loop:   jr loop
