| Neo-Geo system ROM stand-in, 128 KB at 0xc00000.  The cartridge's reset
| vector points at bios_reset: it stores the territory word the board puts
| at 0xc00400 and the 48 calendar bits in work RAM, then jumps to the
| cartridge's start at 0x000400.  STANDARD=1 puts 0x4eba at 0x11b00, the
| word the driver tells the standard image by.
| Work RAM layout (kept in step with neogeo_test_roms.h):
|   0x10fe00 word   territory word read at 0xc00400
|   0x10fe02 6      calendar bytes read by the reset path
|   0x10fe08 long   "RSET" once the reset path ran
|   0x10fe0c long   "CARD" once the card manager ran
        .equ    RAM_TERRITORY, 0x10fe00
        .equ    RAM_CALENDAR,  0x10fe02
        .equ    RAM_RESET,     0x10fe08
        .equ    RAM_CARD,      0x10fe0c
        .equ    CART_START,    0x000400
        .equ    CAL_CMD,       0x380050
        .equ    STATUS_LO,     0x320001

        .text
        .org    0x400
territory:
        .word   0xffff                  | the board writes the territory here

        .org    0x402
bios_reset:
        move.w  territory,RAM_TERRITORY
        lea     RAM_CALENDAR,%a0
        bsr.s   read_calendar
        move.l  #0x52534554,RAM_RESET   | "RSET"
        jmp     CART_START

| read_calendar (0xc00420): the 48 bits of the calendar chip to 6 bytes at
| a0, each byte's first bit read in its bit 0.  Keeps every register.
        .org    0x420
read_calendar:
        movem.l %d0-%d3/%a0,-(%sp)
        move.w  #4,CAL_CMD              | rewind
        moveq   #5,%d2
1:      moveq   #7,%d1
2:      move.w  #0,CAL_CMD              | put out the bit at the position
        move.b  STATUS_LO,%d0
        lsl.b   #1,%d0                  | bit 7 into X
        roxr.b  #1,%d3
        move.w  #2,CAL_CMD              | next position
        dbra    %d1,2b
        move.b  %d3,(%a0)+
        dbra    %d2,1b
        movem.l (%sp)+,%d0-%d3/%a0
        rts

        .org    0x11b00
        .if     STANDARD
        .word   0x4eba
        .else
        .word   0x4e71
        .endif

| The memory-card manager: marks work RAM and waits.
        .org    0x1500a
card_manager:
        move.l  #0x43415244,RAM_CARD    | "CARD"
1:      bra.s   1b

        .org    0x1fffe
        .word   0xffff
