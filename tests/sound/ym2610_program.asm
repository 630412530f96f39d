; Sound program of the YM2610 machine test, with the chip at ports 4-7 as on
; the Neo-Geo.  Timer A (TA 968: 1.008 ms) interrupts through RST 38h (IM 1);
; each interrupt is counted at 0x8000 and acknowledged through 0x27.  The
; program keys an FM tone, an SSG tone and an ADPCM-A sample, then polls
; status B for the sample's end and notes the count at that moment at 0x8002.
count:  equ 0x8000
endcnt: equ 0x8002

        org 0x0000
        di
        ld sp,0x9000
        jp start

        ds 0x0038-$     ; z80asm packs its output: pad up to the vector
        push af
        push hl
        ld hl,(count)
        inc hl
        ld (count),hl
        ld a,0x27
        out (4),a
        ld a,0x15       ; clear A's flag; A keeps running with its interrupt
        out (5),a
        pop hl
        pop af
        ei
        ret

start:  ld hl,0
        ld (count),hl
        ld (endcnt),hl
        ld hl,bank_a
        ld c,4
        call write_list
        ld hl,bank_b
        ld c,6
        call write_list
        im 1
        ei
poll:   in a,(6)
        and 0x01
        jr z,poll
        ld hl,(count)
        ld (endcnt),hl
idle:   halt
        jr idle

; Register / value pairs from hl to the address port c and the data port
; c + 1, up to register 0xff.
write_list:
        ld a,(hl)
        cp 0xff
        ret z
        out (c),a
        inc hl
        ld a,(hl)
        inc c
        out (c),a
        dec c
        inc hl
        jr write_list

bank_a: db 0x00,0x1c, 0x01,0x01, 0x07,0x3e, 0x08,0x08          ; SSG A: period 284, volume 8
        db 0x31,0x01, 0x35,0x01, 0x39,0x01, 0x3d,0x01          ; FM channel 2: MUL 1
        db 0x41,0x7f, 0x45,0x7f, 0x49,0x7f, 0x4d,0x00          ; operator 4 alone
        db 0x51,0x1f, 0x55,0x1f, 0x59,0x1f, 0x5d,0x1f
        db 0x81,0x0f, 0x85,0x0f, 0x89,0x0f, 0x8d,0x0f
        db 0xb1,0x07, 0xb5,0x80                                ; algorithm 7, left only
        db 0xa5,0x2c, 0xa1,0x0e                                ; block 5, F-number 1038
        db 0x28,0x81
        db 0x24,0xf2, 0x25,0x00, 0x27,0x05                     ; TA 968, run with its flag
        db 0xff
bank_b: db 0x10,0x00, 0x18,0x00, 0x20,0x12, 0x28,0x00          ; ADPCM-A 0: pages 0-0x12
        db 0x01,0x3f, 0x08,0x5f, 0x00,0x01                     ; right only, keyed on
        db 0xff
