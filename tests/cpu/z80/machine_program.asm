; The program ROM of the headless Z80 machine test.  Vblank interrupts come
; from the scheduler's generic generator (vector 0xff), NMIs from its timed
; generator.  The counters live in RAM at 0x8000.
vbl:    equ 0x8000      ; maskable interrupts taken through RST 38h / IM 1
nmis:   equ 0x8001      ; NMIs
im2s:   equ 0x8002      ; interrupts taken in IM 2
phase:  equ 0x8003      ; 1 IM 0, 2 IM 1, 3 IM 2, 4 done
table:  equ 0x9020      ; IM 2 vector table entry (I = 0x90, vector 0x20)

        org 0x0000
        di
        ld sp,0x0000
        jp start

        ds 0x0038-$     ; z80asm packs its output: pad up to the vectors
        push af
        ld a,(vbl)
        inc a
        ld (vbl),a
        pop af
        ei
        ret

        ds 0x0066-$
        push af
        ld a,(nmis)
        inc a
        ld (nmis),a
        pop af
        retn

start:  ld hl,isr2
        ld (table),hl
        ld a,1
        ld (phase),a
        im 0            ; the default vector 0xff is RST 38h
        ei
wait0:  halt            ; left by each interrupt
        ld a,(vbl)
        cp 8
        jr c,wait0
        ld a,2
        ld (phase),a
        im 1
wait1:  halt
        ld a,(vbl)
        cp 16
        jr c,wait1
        ld a,3
        ld (phase),a
        di
        ld a,0x20       ; the vector the generator delivers from now on
        out (0x11),a
        ld a,0x90
        ld i,a
        im 2
        ei
wait2:  halt
        ld a,(im2s)
        cp 8
        jr c,wait2
        di
        ld a,4
        ld (phase),a
        ld a,0x55
        out (0x10),a
done:   halt            ; only NMIs from here on
        jr done

isr2:   push af
        ld a,(im2s)
        inc a
        ld (im2s),a
        pop af
        ei
        reti
