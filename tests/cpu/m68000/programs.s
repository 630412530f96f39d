| Short 68000 programs with known results, run on flat RAM: a block copy
| with MOVEM, a recursive routine with LINK/UNLK stack frames, and a loop
| that takes interrupts above its mask.  Each ends in STOP.
        .text
        .org 0
        .long   0x00008000              | supervisor stack
        .long   copy_start
        .org 0x64                       | autovectors 1 to 7
        .long   irq_handler1, irq_handler2, irq_handler3, irq_handler4
        .long   irq_handler5, irq_handler6, irq_handler7

        .org 0x400
| Copies 256 bytes from src_block to 0x6000 eight longs at a time.
copy_start:
        lea     src_block(%pc),%a0
        lea     0x6000,%a1
        moveq   #7,%d7
1:      movem.l (%a0)+,%d0-%d6/%a2
        movem.l %d0-%d6/%a2,(%a1)
        lea     32(%a1),%a1
        dbra    %d7,1b
        move.l  %a0,0x5ffc              | where the source ended
        stop    #0x2700

| sum(n) = n + sum(n - 1), sum(0) = 0, with the argument on the stack and
| a local in the frame; the result for n = 20 goes to 0x5000.
frame_start:
        move.l  #20,-(%sp)
        bsr.s   sum
        addq.l  #4,%sp
        move.l  %d0,0x5000
        move.l  %sp,0x5004              | the stack is balanced again
        stop    #0x2700
sum:    link    %a6,#-4
        move.l  8(%a6),%d1
        move.l  %d1,-4(%a6)             | a local copy of n
        beq.s   2f
        subq.l  #1,%d1
        move.l  %d1,-(%sp)
        bsr.s   sum
        addq.l  #4,%sp
        add.l   -4(%a6),%d0
        unlk    %a6
        rts
2:      moveq   #0,%d0
        unlk    %a6
        rts

| Counts in D0 with the interrupt mask at 2; each interrupt handler writes
| its level to the log at 0x5100 and counts itself at 0x5200.
irq_start:
        move.w  #0x2200,%sr
        lea     0x5100,%a5
        moveq   #0,%d0
3:      addq.l  #1,%d0
        bra.s   3b

        .macro  handler level
irq_handler\level:
        move.b  #\level,(%a5)+
        addq.w  #1,0x5200
        rte
        .endm
        handler 1
        handler 2
        handler 3
        handler 4
        handler 5
        handler 6
        handler 7

        .even
src_block:
        .set    n, 0
        .rept   64
        .long   0x01020304 + n * 0x04040404
        .set    n, n + 1
        .endr
