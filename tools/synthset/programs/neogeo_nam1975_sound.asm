; Z80 program of the synthetic nam1975 set (see tools/synthset/neogeo_scene.h).
; The NMI handler takes the command from port 0, answers 0x80 | command on
; port 0x0c and leaves the command for the main loop, which plays its
; YM2610 list: command 1 the list at 0x1000, command 2 the one at 0x1200,
; command 3 the one at 0x1400 (it starts the timers, and from then on a
; command waits in the latch for the next timer B tick), command 4 points
; the window at 0x8000 at the ROM's bank 1; others are only answered.
; A list is a count byte, then (bank, register, value) triples; bank 0 goes
; to ports 4 and 5, bank 1 to ports 6 and 7.  Each timer tick writes the
; next byte of a table seen through the window at 0x8000 to an SSG tone
; period: timer A to channel C, timer B to channel A.
command: equ 0xf800
late:    equ 0xf801             ; commands wait for a timer B tick
arrived: equ 0xf802             ; a command waits in the latch
tick_b:  equ 0xf803             ; a timer B tick came since the command
step_a:  equ 0xf804
step_b:  equ 0xf805

        org 0x0000
        di
        ld sp,0xffff
        jp start

        ds 0x0038-$,0xff
        jp timer

        ds 0x0066-$,0xff
        push af
        ld a,(late)
        or a
        jr nz,defer
        in a,(0)
        ld (command),a
        or 0x80
        out (0x0c),a
        pop af
        retn
defer:  xor a
        ld (tick_b),a
        inc a
        ld (arrived),a
        pop af
        retn

; Timer flags in status bits 0 (A) and 1 (B); the handled flags are reset.
timer:  push af
        push bc
        push hl
        in a,(4)
        and 3
        ld c,a
        bit 0,c
        jr z,timer_b
        ld hl,step_a
        inc (hl)
        ld a,(hl)
        and 0x3f
        or 0x40
        ld l,a
        ld h,0x80
        ld a,4
        out (4),a
        ld a,(hl)
        out (5),a
timer_b: bit 1,c
        jr z,timer_done
        ld hl,step_b
        inc (hl)
        ld a,(hl)
        and 0x3f
        ld l,a
        ld h,0x80
        xor a
        out (4),a
        ld a,(hl)
        out (5),a
        ld a,1
        ld (tick_b),a
timer_done:
        ld a,0x27
        out (4),a
        ld a,c
        rlca
        rlca
        rlca
        rlca
        or 0x0f
        out (5),a
        pop hl
        pop bc
        pop af
        ei
        reti

start:  xor a
        ld hl,command
        ld b,6
clear:  ld (hl),a
        inc hl
        djnz clear
        im 1
        ei
idle:   ld a,(arrived)
        or a
        jr z,no_wait
        ld a,(tick_b)
        or a
        jr z,idle
        xor a
        ld (arrived),a
        in a,(0)
        ld (command),a
        or 0x80
        out (0x0c),a
no_wait:
        ld a,(command)
        or a
        jr z,idle
        ld b,a
        xor a
        ld (command),a
        ld a,b
        ld hl,0x1000
        cp 1
        jr z,play
        ld hl,0x1200
        cp 2
        jr z,play
        cp 4
        jr z,bank1
        cp 3
        jr nz,idle
        ld hl,0x1400
        call list
        ld a,1
        ld (late),a
        jr idle
bank1:  ld bc,0x010b
        in a,(c)
        jr idle
play:   call list
        jr idle

list:   di
        ld b,(hl)
        inc hl
triple: ld a,(hl)
        inc hl
        ld c,4
        or a
        jr z,bank_a
        ld c,6
bank_a: ld a,(hl)
        inc hl
        out (c),a
        inc c
        ld a,(hl)
        inc hl
        out (c),a
        djnz triple
        ei
        ret

        ds 0x10000-$,0xff
