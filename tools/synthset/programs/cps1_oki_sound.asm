; Z80 program of the synthetic OKI-board set (see tools/synthset/cps1_scene.h):
; YM2151 timer interrupts (IM 1) are counted, timer A's at 0xd000 and timer
; B's at 0xd006; once the sound command 0x21 arrives at 0xf008 the timer A
; count is kept at 0xd002 and the register pairs of the tone table at 0x1000
; go to the YM2151.  Then every new command is answered (0x22: the pairs at
; 0x1100, with timer B on and sound bank 1 selected; any other: channel 0
; keyed again) and every new byte of sound latch 2 (0xf00a) becomes channel
; 0's total level.  Each timer B interrupt sets the noise register from the
; first byte of the bank window (0x8000) and reads the OKI's status.  The
; noise command also starts OKI sample 1 on all four voices, any other
; command again on voice 1.
ticks:   equ 0xd000
started: equ 0xd002
last:    equ 0xd004     ; the command last answered
level:   equ 0xd005     ; the latch 2 byte last taken
bticks:  equ 0xd006
control: equ 0xd008     ; what the interrupt writes to register 0x14
ym_reg:  equ 0xf000
ym_dat:  equ 0xf001
latch:   equ 0xf008
latch2:  equ 0xf00a
bank:    equ 0xf004
oki:     equ 0xf002
window:  equ 0x8000
table:   equ 0x1000
table2:  equ 0x1100
timer_a: equ 0x3a0

        org 0x0000
        di
        ld sp,0xd800
        jp start

        ds 0x0038-$     ; z80asm packs its output: pad up to the vector
        push af
        push hl
        ld a,(ym_dat)   ; status: bit 0 timer A, bit 1 timer B
        rra
        jr nc,no_a
        ld hl,(ticks)
        inc hl
        ld (ticks),hl
no_a:   rra
        jr nc,no_b
        ld hl,(bticks)
        inc hl
        ld (bticks),hl
        ld a,0x0f       ; noise: from the bank window
        ld (ym_reg),a
busy_n: ld a,(ym_dat)
        rla
        jr c,busy_n
        ld a,(window)
        ld (ym_dat),a
        ld a,(oki)
no_b:   ld a,0x14       ; clear the flags, keep the timers running with their interrupts
        ld (ym_reg),a
busy_a: ld a,(ym_dat)   ; status: bit 7 busy
        rla
        jr c,busy_a
        ld a,(control)
        ld (ym_dat),a
        pop hl
        pop af
        ei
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

; writes the register pairs of the table at hl (count byte first)
play:   ld d,(hl)
        inc hl
pair:   di              ; the interrupt writes the address latch too
        ld b,(hl)
        inc hl
        ld c,(hl)
        inc hl
        call ym_write
        ei
        dec d
        jr nz,pair
        ret

start:  ld hl,0
        ld (ticks),hl
        ld (started),hl
        ld (last),hl
        ld (bticks),hl
        ld a,0x15
        ld (control),a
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
        ld (last),a
        di
        ld hl,(ticks)
        ld (started),hl
        ei
        ld hl,table
        call play

loop:   ld a,(latch2)
        ld hl,level
        cp (hl)
        jr z,command
        ld (hl),a
        ld b,0x60       ; M1 of channel 0: total level
        ld c,a
        di
        call ym_write
        ei
command:
        ld a,(latch)
        ld hl,last
        cp (hl)
        jr z,loop
        ld (hl),a
        cp 0x22
        jr nz,again
        di
        ld a,1
        ld (bank),a
        ld a,0x3f       ; timers A and B, both interrupts
        ld (control),a
        ld a,0xf0       ; all four OKI voices
        call sample
        ld hl,table2
        call play
        jr loop
again:  ld bc,0x0800    ; key off, then on: channel 0 starts over
        di
        call ym_write
        ld bc,0x0808
        call ym_write
        ld a,0x20       ; OKI voice 1
        call sample
        ei
        jr loop

; starts OKI sample 1 at full volume on the voices of a (bits 4-7)
sample: ld c,a
        ld a,0x81
        ld (oki),a
        ld a,c
        ld (oki),a
        ret

        ds table-$
        db 0            ; the set writer puts the tone table here
