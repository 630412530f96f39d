| A CPS2 68000 program whose opcodes live in one image (P) and its data in
| another (D).  It leaves its findings at 0xFF8000 (a5):
|   0x00.l  a marker written by an immediate operand
|   0x04.w  tbl read by absolute address          (D)
|   0x06.w  tbl read through a0 = lea tbl(pc)     (D)
|   0x08.w  move.w tbl(pc)                        (P)
|   0x0a.l  move.l tbl(pc,d1.w), d1 = 4           (P)
|   0x0e.b  move.b tbl(pc), an even address       (P, high byte)
|   0x0f.b  move.b tbl+1(pc), an odd address      (P, low byte)
|   0x10.w  EEPROM word 5, read bit by bit at 0x804020 before the write
|   0x12.w  0x5a5a once the new word is clocked in
|   0x14.l  move.l last(pc): the opcode image's last word, then 0x400000
|   0x18.w  move.w last(pc)
|   0x20.l  level-2 interrupts
|   0x24.l  level-4 interrupts
|   0x28.w  the Z80's interrupt count, read through the shared RAM
| Each level-2 interrupt also moves one sprite in each object-RAM bank
| (bank 1 current) and sets the background colour from the frame count.
        .text
        .org 0
        .long   0x00fff000
        .long   start
        .org 0x68
        .long   irq2
        .org 0x70
        .long   irq4

        .equ    EEPROM_OUT, 0x804040
        .equ    EEPROM_IN, 0x804020
        .equ    BANK, 0x8040e0
        .equ    PALETTE, 0x914000
        .equ    NEW_WORD, 0xc35a

        .org 0x400
start:
        move.w  #0x2700,%sr
        lea     0xff8000,%a5
        moveq   #0x1f,%d0
        move.l  %a5,%a0
1:      clr.l   (%a0)+
        dbra    %d0,1b
        move.l  #0x600dc0de,(%a5)
        jsr     pcrel_block
        move.w  #0x1357,0x400000
        jsr     last_block

        | EEPROM: read word 5, then write NEW_WORD there
        bsr     ee_select
        move.l  #0x185,%d3              | "0110", address 5
        moveq   #10,%d4
        bsr     ee_send
        moveq   #15,%d6
        moveq   #0,%d5
2:      moveq   #0,%d3
        moveq   #1,%d4
        bsr     ee_send
        move.w  EEPROM_IN,%d0
        andi.w  #1,%d0
        add.w   %d5,%d5
        or.w    %d0,%d5
        dbra    %d6,2b
        move.w  %d5,0x10(%a5)
        bsr     ee_select
        move.l  #(0x5 << 22) + (5 << 16) + NEW_WORD,%d3
        moveq   #26,%d4
        bsr     ee_send
        move.w  #0,EEPROM_OUT
        move.w  #0x5a5a,0x12(%a5)

        | video: palette at 0x914000, sprite colours, bank 1 current
        move.w  #0x9140,0x80410a
        lea     PALETTE,%a0
        move.w  #511,%d0
        move.w  #0xf123,%d1
3:      move.w  %d1,(%a0)+
        add.w   #0x02b7,%d1
        ori.w   #0xf000,%d1
        dbra    %d0,3b
        move.w  #1,BANK
        move.w  #0x2000,%sr
idle:   stop    #0x2000
        bra.s   idle

| EEPROM lines: bit 12 data in, bit 13 clock, bit 14 chip select.
ee_select:
        move.w  #0x0000,EEPROM_OUT
        move.w  #0x4000,EEPROM_OUT
        rts
ee_send:                                | d3: bits, d4: their count, the top one first
        subq.w  #1,%d4
1:      move.w  #0x4000,%d2
        btst    %d4,%d3
        beq.s   2f
        ori.w   #0x1000,%d2
2:      move.w  %d2,EEPROM_OUT
        ori.w   #0x2000,%d2
        move.w  %d2,EEPROM_OUT
        dbra    %d4,1b
        rts

irq2:
        movem.l %d0-%d1/%a0,-(%sp)
        addq.l  #1,0x20(%a5)
        move.l  0x20(%a5),%d0
        move.b  0x618003,%d1            | the Z80's count, high byte then low
        lsl.w   #8,%d1
        move.b  0x618001,%d1
        move.w  %d1,0x28(%a5)
        move.w  %d0,%d1
        andi.w  #0x0fff,%d1
        ori.w   #0xf000,%d1
        move.w  %d1,PALETTE+0x1ffe      | background pen 4095
        | bank 1 (0x700000): a sprite walking right
        lea     0x700000,%a0
        move.w  %d0,%d1
        andi.w  #63,%d1
        add.w   #100,%d1
        move.w  %d1,(%a0)+
        move.w  #80,(%a0)+
        move.w  %d0,%d1
        andi.w  #7,%d1
        addq.w  #1,%d1
        move.w  %d1,(%a0)+
        move.w  %d0,%d1
        andi.w  #31,%d1
        move.w  %d1,(%a0)+
        move.w  #0x8000,2(%a0)          | list end
        | bank 0 (0x708000): a sprite walking down
        lea     0x708000,%a0
        move.w  #200,(%a0)+
        move.w  %d0,%d1
        andi.w  #31,%d1
        add.w   #100,%d1
        move.w  %d1,(%a0)+
        move.w  #9,(%a0)+
        move.w  #3,(%a0)+
        move.w  #0x8000,2(%a0)
        movem.l (%sp)+,%d0-%d1/%a0
        rte

irq4:
        addq.l  #1,0x24(%a5)
        rte

| The PC-relative reads, in the second 512 KB file.
        .org 0x80000
pcrel_block:
        move.w  (tbl).l,0x04(%a5)     | absolute long, not turned into (pc)
        lea     tbl(%pc),%a0
        move.w  (%a0),0x06(%a5)
        move.w  tbl(%pc),%d0
        move.w  %d0,0x08(%a5)
        moveq   #4,%d1
        move.l  tbl(%pc,%d1.w),%d0
        move.l  %d0,0x0a(%a5)
        move.b  tbl(%pc),%d0
        move.b  %d0,0x0e(%a5)
        move.b  tbl+1(%pc),%d0
        move.b  %d0,0x0f(%a5)
        rts
        .org 0x80040
tbl:    .short  0x1234, 0x5678, 0x9abc, 0xdef0

| The opcode image's last word, read as a word and as a long.
        .org 0x3ff000
last_block:
        move.l  last(%pc),%d0
        move.l  %d0,0x14(%a5)
        move.w  last(%pc),%d0
        move.w  %d0,0x18(%a5)
        rts
        .org 0x3ffffe
last:   .short  0x4e71
