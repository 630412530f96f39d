; Neo-Geo sound ROM stand-in, 128 KB.  At reset the Z80 points the window at
; 0x8000 at bank 7 (offset 0x1c000, in the upper 64 KB), copies the marker
; found there to RAM, and runs YM2610 timer A (TA 98: 16.67 ms) with its
; interrupt on RST 38h (IM 1), counting the interrupts.  The NMI handler
; waits about 140 us (longer than the 68000's wait after a command), clears
; the reply, then answers the command n (0 to 7) read from port 0 with the
; RAM byte 0xf800 + n, bit 7 set, written to port 0x0c:
;   0  the marker byte (0x25)
;   1  timer A interrupts so far (bits 0-6)
;   2  commands answered so far (bits 0-6)
marker: equ 0xf800
timer:  equ 0xf801
answers: equ 0xf802

        org 0x0000
        di
        ld sp,0x0000
        jp start

        ds 0x0038-$,0xff
        push af
        ld a,(timer)
        inc a
        ld (timer),a
        ld a,0x27
        out (4),a
        ld a,0x15       ; clear A's flag, keep it running with its interrupt
        out (5),a
        pop af
        ei
        reti

        ds 0x0066-$,0xff
        push af
        push bc
        push hl
        ld b,64
wait:   djnz wait
        xor a
        out (0x0c),a
        ld hl,answers
        inc (hl)
        in a,(0)
        and 0x07
        ld l,a
        ld h,0xf8
        ld a,(hl)
        or 0x80
        out (0x0c),a
        pop hl
        pop bc
        pop af
        retn

start:  xor a
        ld hl,0xf800
        ld b,8
clear:  ld (hl),a
        inc hl
        djnz clear
        ld bc,0x070b    ; window 0x8000-0xbfff to bank 7
        in a,(c)
        ld a,(0x8000)
        ld (marker),a
        ld a,0x24
        out (4),a
        ld a,0x18       ; TA = 0x18 << 2 | 2 = 98
        out (5),a
        ld a,0x25
        out (4),a
        ld a,0x02
        out (5),a
        ld a,0x27
        out (4),a
        ld a,0x15
        out (5),a
        im 1
        ei
idle:   halt
        jr idle

        ds 0x10000-$,0xff
        org 0x0000      ; the upper 64 KB
        ds 0xc000-$,0xff
        db 0x25,0x5a,0xa5,0xc3
        ds 0x10000-$,0xff
