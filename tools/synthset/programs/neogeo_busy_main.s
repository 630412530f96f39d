| 68000 program of the busy synthetic Neo-Geo sets (see
| tools/synthset/neogeo_busy_scene.h).  The reset vector enters the system
| ROM, which comes back at 0x400; the write table (neogeo_player.inc) then
| sets the palette, the whole fix map and the tiles of 381 sprites, and
| sends the sound commands.  Every frame the program writes the shrink, y
| and x words of all 381 sprites from the chain table at CHAINS, the tiles
| of one sprite, a column of the fix map and 32 palette words.  The IRQ2
| handler flips the fix colours, so that the picture changes at the split.
        .equ    TABLE, 0x10000
        .equ    CHAINS, 0x8000
        .equ    FRAMES, 0x10fd00
        .equ    IRQ_ACK, 0x3c000c
        .equ    VRAM_ADDR, 0x3c0000
        .equ    VRAM_DATA, 0x3c0002
        .equ    VRAM_MOD, 0x3c0004
        .equ    FIX_COLOURS, 0x400022   | fix colour code 1, pens 1 to 15
        .equ    SPRITE_COLOURS, 0x400040
        .equ    SET_SR, 0xfffffe

        .include "neogeo_vectors.inc"
        lea     TABLE,%a0
        .include "neogeo_player.inc"
idle:   bra     busy_idle

vblank: addq.w  #1,FRAMES
        move.w  #4,IRQ_ACK
        rte
irq2:   move.l  %a0,-(%sp)
        move.l  %d0,-(%sp)
        lea     FIX_COLOURS,%a0
        moveq   #14,%d0
1:      eori.w  #0x0ff0,(%a0)+
        dbra    %d0,1b
        move.w  #2,IRQ_ACK
        move.l  (%sp)+,%d0
        movea.l (%sp)+,%a0
other_irq:
        rte

| Waits for the next frame, then writes its busy part.
busy_idle:
        movem.l %d0-%d7/%a0-%a6,-(%sp)
        move.w  FRAMES,%d7
1:      cmp.w   FRAMES,%d7
        beq.s   1b
        move.w  FRAMES,%d7              | the frame F
        bsr.s   busy_frame
        movem.l (%sp)+,%d0-%d7/%a0-%a6
        rts

| One word a sprite from the chain table at video RAM address \addr: the
| chain head's from its position at frame 0 (word \pos of the entry) and
| its step (the word after), negated from 0x200 when \negate, with the
| chain's height when \height, then \rest for every chained sprite.
        .macro  chain_words addr, pos, negate, height, rest
        move.w  #\addr,(%a2)
        lea     CHAINS,%a4
1:      move.w  (%a4),%d6
        beq.s   2f
        move.w  %d7,%d0
        mulu    \pos+2(%a4),%d0
        add.w   \pos(%a4),%d0
        .if \negate
        neg.w   %d0
        addi.w  #0x200,%d0
        .endif
        andi.w  #0x1ff,%d0
        lsl.w   #7,%d0
        .if \height
        or.w    4(%a4),%d0
        .endif
        move.w  %d0,(%a3)
        subq.w  #2,%d6
        bmi.s   4f
3:      move.w  #\rest,(%a3)
        dbra    %d6,3b
4:      lea     14(%a4),%a4
        bra.s   1b
2:
        .endm

| Chain entries of 7 words: count (0 ends), shrink word, height, x at frame
| 0, x step a frame, y at frame 0, y step a frame.
busy_frame:
        lea     VRAM_ADDR,%a2
        lea     VRAM_DATA,%a3
        move.w  #1,VRAM_MOD
        move.w  #0x8001,(%a2)           | shrink words
        lea     CHAINS,%a4
1:      move.w  (%a4),%d6
        beq.s   2f
        subq.w  #1,%d6
        move.w  2(%a4),%d0
3:      move.w  %d0,(%a3)
        dbra    %d6,3b
        lea     14(%a4),%a4
        bra.s   1b
2:      chain_words 0x8201, 10, 1, 1, 0x40  | y words: the head's, then chained
        chain_words 0x8401, 6, 0, 0, 0      | x words: the head's, then 0

        moveq   #0,%d0                  | the tiles of sprite s = 1 + F mod 381
        move.w  %d7,%d0
        divu    #381,%d0
        swap    %d0
        addq.w  #1,%d0
        move.w  %d0,%d1
        lsl.w   #6,%d1
        move.w  %d1,(%a2)
        move.w  %d0,%d2                 | attribute: colour 2 + (s & 15), flips s >> 5
        andi.w  #15,%d2
        addq.w  #2,%d2
        lsl.w   #8,%d2
        move.w  %d0,%d3
        lsr.w   #5,%d3
        andi.w  #3,%d3
        or.w    %d3,%d2
        move.w  %d0,%d4                 | tile t: 1 + ((s + t + F) & 15) + (s & 16)
        andi.w  #16,%d4
        addq.w  #1,%d4
        move.w  %d0,%d5
        add.w   %d7,%d5
        moveq   #31,%d6
5:      move.w  %d5,%d1
        andi.w  #15,%d1
        add.w   %d4,%d1
        move.w  %d1,(%a3)
        move.w  %d2,(%a3)
        addq.w  #1,%d5
        dbra    %d6,5b

        move.w  %d7,%d0                 | fix column c = F & 31, row r:
        andi.w  #31,%d0                 | tile 1 + ((3c + 5r + F) & 0x7f), colour 1
        move.w  %d0,%d1
        lsl.w   #5,%d1
        addi.w  #0x7000,%d1
        move.w  %d1,(%a2)
        move.w  %d0,%d5
        mulu    #3,%d5
        add.w   %d7,%d5
        moveq   #31,%d6
6:      move.w  %d5,%d1
        andi.w  #0x7f,%d1
        addi.w  #0x1001,%d1
        move.w  %d1,(%a3)
        addq.w  #5,%d5
        dbra    %d6,6b

        lea     SPRITE_COLOURS,%a1      | colour codes 2 and 3 from F
        moveq   #31,%d6
        move.w  %d7,%d5
7:      move.w  %d5,%d0
        andi.w  #0x7fff,%d0
        move.w  %d0,(%a1)+
        addi.w  #0x0123,%d5
        dbra    %d6,7b
        rts
