; Z80 program of the synthetic OKI-board set (see tools/synthset/cps1_scene.h):
; YM2151 timer A interrupts (IM 1) are counted at 0xd000; once the sound
; command 0x21 arrives at 0xf008 the timer count is kept at 0xd002 and the
; register pairs of the tone table at 0x1000 go to the YM2151.
ticks:   equ 0xd000
started: equ 0xd002
ym_reg:  equ 0xf000
ym_dat:  equ 0xf001
latch:   equ 0xf008
table:   equ 0x1000
timer_a: equ 0x3a0

        org 0x0000
        di
        ld sp,0xd800
        jp start

        ds 0x0038-$     ; z80asm packs its output: pad up to the vector
        push af
        push hl
        ld hl,(ticks)
        inc hl
        ld (ticks),hl
        ld a,0x14
        call ym_write_a ; clear timer A's flag, keep it running with its interrupt
        pop hl
        pop af
        ei
        ret

; writes register 0x14 := 0x15
ym_write_a:
        ld (ym_reg),a
busy_a: ld a,(ym_dat)   ; status: bit 7 busy
        rla
        jr c,busy_a
        ld a,0x15
        ld (ym_dat),a
        ret

; writes register b := c
ym_write:
        ld a,b
        ld (ym_reg),a
busy:   ld a,(ym_dat)
        rla
        jr c,busy
        ld a,c
        ld (ym_dat),a
        ret

start:  ld hl,0
        ld (ticks),hl
        ld (started),hl
        im 1
        ld bc,0x1000 + (timer_a >> 2)
        call ym_write
        ld bc,0x1100 + (timer_a & 3)
        call ym_write
        ld bc,0x1415    ; load A, its interrupt on, flag cleared
        call ym_write
        ei
wait:   ld a,(latch)
        cp 0x21
        jr nz,wait
        di
        ld hl,(ticks)
        ld (started),hl
        ei
        ld hl,table
        ld d,(hl)       ; number of pairs
        inc hl
tone:   di              ; the interrupt writes the address latch too
        ld b,(hl)
        inc hl
        ld c,(hl)
        inc hl
        call ym_write
        ei
        dec d
        jr nz,tone
idle:   jr idle

        ds table-$
        db 0            ; the set writer puts the tone table here
