| 68000 program of the synthetic nam1975 set (see
| tools/synthset/neogeo_scene.h).  The reset vector enters the system ROM,
| which comes back at 0x400.  Entries of frame (word), address (long),
| value (word) from 0x10000; frame 0xffff ends the table; an address with
| bit 31 set takes a byte write of the value's low byte; the address SET_SR
| sets the status register (until the next wait for a frame).  The vblank
| interrupt counts frames and is acknowledged; once WATCH is set it adds the
| sound status (reply, pending bit) and the raster line register to SUM and
| shows the sum as the backdrop colour.  The IRQ2 interrupt steps a fix
| colour on.
        .equ    TABLE, 0x10000
        .equ    FRAMES, 0x10fd00
        .equ    SRAM_SEEN, 0x10fd04
        .equ    CALENDAR, 0x10fd10
        .equ    SRAM_WORD, 0xd00100
        .equ    WATCH, 0x10fd20
        .equ    SUM, 0x10fd22
        .equ    IRQ_ACK, 0x3c000c
        .equ    SOUND_STATUS, 0x320000
        .equ    RASTER_LINE, 0x3c0006
        .equ    BACKDROP, 0x401ffe
        .equ    SPLIT_COLOUR, 0x400042
        .equ    SET_SR, 0xfffffe
        .equ    READ_CALENDAR, 0xc00420

        .include "neogeo_vectors.inc"
        move.w  SRAM_WORD,SRAM_SEEN
        lea     TABLE,%a0
        .include "neogeo_player.inc"

| The calendar is read until the vblank handler watches.
idle:   tst.w   WATCH
        bne.s   1f
        move.l  %a0,-(%sp)
        lea     CALENDAR,%a0
        jsr     READ_CALENDAR
        movea.l (%sp)+,%a0
1:      rts

vblank: addq.w  #1,FRAMES
        move.w  #4,IRQ_ACK
        tst.w   WATCH
        beq.s   1f
        move.l  %d0,-(%sp)
        move.w  SOUND_STATUS,%d0
        andi.w  #0xff00,%d0             | not the calendar's bits
        add.w   RASTER_LINE,%d0
        add.w   %d0,SUM
        move.w  SUM,BACKDROP
        move.l  (%sp)+,%d0
1:      rte
irq2:   addq.w  #1,SPLIT_COLOUR
        move.w  #2,IRQ_ACK
other_irq:
        rte
