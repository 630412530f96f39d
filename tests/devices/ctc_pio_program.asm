; The program ROM of the CTC and PIO machine test.  CTC at ports 0-3, PIO at
; 0x10-0x13 (A data, A control, B data, B control); both on the daisy chain,
; CTC first; interrupt mode 2 with the vector table at 0x9000.
c0:     equ 0x8000      ; channel 0 interrupts (16 bits)
c1:     equ 0x8002      ; channel 1 interrupts (16 bits)
fault:  equ 0x8004      ; set by the routines that must never run
a_next: equ 0x8005      ; message bytes handed to port A
b_got:  equ 0x8006      ; bytes taken from port B
b_buf:  equ 0x8010      ; what port B received
table:  equ 0x9000

        org 0x0000
        di
        ld sp,0x0000
        jp start

        ds 0x0100-$     ; z80asm packs its output
start:  xor a
        ld hl,c0
        ld b,0x20
clear:  ld (hl),a
        inc hl
        djnz clear
        ld hl,isr_c0
        ld (table+0x10),hl
        ld hl,isr_c1
        ld (table+0x12),hl
        ld hl,isr_bad
        ld (table+0x14),hl
        ld (table+0x16),hl
        ld hl,isr_a
        ld (table+0x20),hl
        ld hl,isr_b
        ld (table+0x22),hl
        ld a,0x90
        ld i,a
        im 2

        ; CTC channel 0: vector, interrupt, timer / 256, constant 125: 8 ms
        ld a,0x10
        out (0x00),a
        ld a,0xa7
        out (0x00),a
        ld a,125
        out (0x00),a
        ; channel 1: interrupt, counter of channel 0's zero counts, 5: 40 ms
        ld a,0xc5
        out (0x01),a
        ld a,5
        out (0x01),a
        ; channel 2: timer / 16, constant 250, no interrupt: 1 ms for the peripheral
        ld a,0x07
        out (0x02),a
        ld a,250
        out (0x02),a

        ; PIO port A: output, vector 0x20, the first byte, then the interrupt
        ld a,0x0f
        out (0x11),a
        ld a,0x20
        out (0x11),a
        ld a,(message)
        out (0x10),a
        ld a,1
        ld (a_next),a
        ld a,0x87
        out (0x11),a
        ; port B: input, vector 0x22, a priming read, then the interrupt
        ld a,0x4f
        out (0x13),a
        ld a,0x22
        out (0x13),a
        in a,(0x12)
        ld a,0x87
        out (0x13),a

        ei
idle:   halt
        jr idle

isr_c0: push hl
        ld hl,(c0)
        inc hl
        ld (c0),hl
        pop hl
        ei
        reti

isr_c1: push hl
        ld hl,(c1)
        inc hl
        ld (c1),hl
        pop hl
        ei
        reti

isr_bad: push af
        ld a,1
        ld (fault),a
        pop af
        ei
        reti

; The peripheral took the last byte: hand it the next, or stop at 16.
isr_a:  push af
        push hl
        ld a,(a_next)
        cp 16
        jr nc,a_stop
        ld l,a
        ld h,0
        inc a
        ld (a_next),a
        push de
        ld de,message
        add hl,de
        pop de
        ld a,(hl)
        out (0x10),a
        jr a_out
a_stop: ld a,0x03
        out (0x11),a
a_out:  pop hl
        pop af
        ei
        reti

; The peripheral sent a byte: store it; stop after 16.
isr_b:  push af
        push hl
        ld a,(b_got)
        ld l,a
        ld h,0
        push de
        ld de,b_buf
        add hl,de
        pop de
        in a,(0x12)
        ld (hl),a
        ld a,(b_got)
        inc a
        ld (b_got),a
        cp 16
        jr c,b_out
        ld a,0x03
        out (0x13),a
b_out:  pop hl
        pop af
        ei
        reti

message: db "VORN CTC+PIO OK!"
