| Cartridge program for the raster-row run: IRQ2 on the line that the
| position gives (reloaded at vblank and after each IRQ2), its handler
| changing the background colour (palette word 4095) for the first and the
| second band; IRQ1 sets the first band's colour again.
        .equ    BAND,     0x10fe40      | word: IRQ2 taken this frame
        .equ    BACKDROP, 0x401ffe
        .equ    CONTROL,  0x3c0006
        .equ    IRQ2_POS, 0x3c0008
        .equ    IRQ_ACK,  0x3c000c
        .equ    LINE,     100           | raster line of the first IRQ2
        .equ    RED,      0x0f00
        .equ    BLUE,     0x000f
        .equ    GREEN,    0x00f0

        .text
        .long   0x10f000
        .long   0xc00402
        .org    0x64
        .long   irq1
        .long   irq2

        .org    0x400
start:  move.w  #RED,BACKDROP
        move.w  #0,IRQ2_POS
        move.w  #LINE*384-3,IRQ2_POS+2
        move.w  #0x04d0,CONTROL         | IRQ2 on, reloaded at vblank and after each
        move.w  #0x2000,%sr
1:      bra.s   1b

irq1:   move.w  #RED,BACKDROP
        clr.w   BAND
        move.w  #4,IRQ_ACK
        rte

irq2:   addq.w  #1,BAND
        cmp.w   #1,BAND
        bne.s   1f
        move.w  #BLUE,BACKDROP
        bra.s   2f
1:      move.w  #GREEN,BACKDROP
2:      move.w  #2,IRQ_ACK
        rte
