; Z80 program of the synthetic nam1975 set (see tools/synthset/neogeo_scene.h).
; The NMI handler takes the command from port 0, answers 0x80 | command on
; port 0x0c and leaves the command for the main loop, which plays its
; YM2610 list: command 1 the list at 0x1000, command 2 the one at 0x1200.
; A list is a count byte, then (bank, register, value) triples; bank 0 goes
; to ports 4 and 5, bank 1 to ports 6 and 7.
command: equ 0xf800

        org 0x0000
        di
        ld sp,0xffff
        jp start

        ds 0x0038-$,0xff
        ei
        reti

        ds 0x0066-$,0xff
        push af
        in a,(0)
        ld (command),a
        or 0x80
        out (0x0c),a
        pop af
        retn

start:  xor a
        ld (command),a
        im 1
        ei
idle:   ld a,(command)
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
        jr nz,idle
play:   ld b,(hl)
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
        jr idle

        ds 0x10000-$,0xff
