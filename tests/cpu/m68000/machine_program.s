| A program for a headless machine: ROM at 0, work RAM at 0xFF0000, the
| vblank interrupt on level 2.  The main code calls a subroutine that runs
| most instruction groups and leaves its results at 0xFF0000, then waits in
| STOP for three vblanks (counted by the interrupt handler) and writes a
| done marker.  Part of the work runs from a copy in work RAM.
        .text
        .org 0
        .long   0x00fffff0              | supervisor stack at the top of work RAM
        .long   start
        .org 0x68                       | autovector 2
        .long   vblank
        .org 0x80                       | TRAP #0
        .long   trap0

        .org 0x400
start:
        lea     0xff0000,%a5
        move.w  #0x2000,%sr             | interrupts on
        bsr     work
1:      stop    #0x2000
        cmpi.w  #3,0x100(%a5)
        blo.s   1b
        move.l  #0x600dc0de,0x104(%a5)
2:      stop    #0x2000
        bra.s   2b

vblank: addq.w  #1,0xff0100
        rte

trap0:  move.w  #0x7777,0xff0108
        rte

work:   movem.l %d0-%d7/%a0-%a4,-(%sp)
        link    %a6,#-16
        | sum of 1 to 100 with DBRA
        moveq   #0,%d0
        moveq   #99,%d1
        moveq   #1,%d2
3:      add.w   %d2,%d0
        addq.w  #1,%d2
        dbra    %d1,3b
        move.l  %d0,0x00(%a5)
        | 8! with MULU
        moveq   #1,%d0
        moveq   #2,%d1
4:      mulu.w  %d1,%d0
        addq.w  #1,%d1
        cmpi.w  #8,%d1
        bls.s   4b
        move.l  %d0,0x04(%a5)
        | 100000 / 7 with DIVU: remainder in the upper word
        move.l  #100000,%d0
        divu.w  #7,%d0
        move.l  %d0,0x08(%a5)
        | decimal: 19 + 23, then - 05, then 0 - that
        move.b  #0x19,%d0
        move.b  #0x23,%d1
        andi.b  #0xef,%ccr
        abcd    %d1,%d0
        move.b  %d0,0x0c(%a5)
        moveq   #5,%d1
        andi.b  #0xef,%ccr
        sbcd    %d1,%d0
        move.b  %d0,0x0d(%a5)
        andi.b  #0xef,%ccr
        nbcd    %d0
        move.b  %d0,0x0e(%a5)
        | bits set in 0xA5A5F00F, by BTST
        move.l  #0xa5a5f00f,%d3
        moveq   #0,%d0
        moveq   #31,%d1
5:      btst    %d1,%d3
        beq.s   6f
        addq.b  #1,%d0
6:      dbra    %d1,5b
        move.b  %d0,0x0f(%a5)
        | rotates and shifts
        move.l  #0x12345678,%d0
        rol.l   #8,%d0
        move.l  %d0,0x10(%a5)
        move.l  #0x80000000,%d0
        asr.l   #4,%d0
        move.l  %d0,0x14(%a5)
        | a 64-bit add in two halves: X carries into ADDX
        move.l  #0xffffffff,%d0
        moveq   #1,%d1
        moveq   #1,%d2
        moveq   #0,%d3
        add.l   %d1,%d0
        addx.l  %d3,%d2
        move.l  %d2,0x18(%a5)
        move.l  %d0,0x1c(%a5)
        | compare and Scc
        moveq   #3,%d0
        cmpi.l  #5,%d0
        slt     %d1
        sgt     %d2
        move.b  %d1,0x20(%a5)
        move.b  %d2,0x21(%a5)
        | a local in the LINK frame
        move.l  #0xcafe,-4(%a6)
        move.l  -4(%a6),0x24(%a5)
        | logic and NEG on a byte
        moveq   #0x0f,%d0
        not.b   %d0
        or.b    #0x0c,%d0
        and.b   #0x3c,%d0
        eor.b   #0xff,%d0
        neg.b   %d0
        move.b  %d0,0x28(%a5)
        | a string copied to its terminating 0
        lea     msg(%pc),%a0
        lea     0x30(%a5),%a1
7:      move.b  (%a0)+,(%a1)+
        bne.s   7b
        | a trap and back
        trap    #0
        | a jump table
        moveq   #2,%d0
        add.w   %d0,%d0
        move.w  jumps(%pc,%d0.w),%d0
        jmp     jumps(%pc,%d0.w)
jumps:  .word   j0 - jumps, j1 - jumps, j2 - jumps
j0:     move.w  #0x0000,0x2a(%a5)
        bra.s   8f
j1:     move.w  #0x1111,0x2a(%a5)
        bra.s   8f
j2:     move.w  #0x2222,0x2a(%a5)
8:      | code copied into work RAM and called there: the opcode base follows
        lea     ram_code(%pc),%a0
        lea     0xff1000,%a1
        moveq   #(ram_code_end - ram_code) / 2 - 1,%d0
9:      move.w  (%a0)+,(%a1)+
        dbra    %d0,9b
        jsr     0xff1000
        unlk    %a6
        movem.l (%sp)+,%d0-%d7/%a0-%a4
        rts

ram_code:
        move.w  #0x4444,0x2c(%a5)
        rts
ram_code_end:

msg:    .asciz  "VORN 68000"
        .even
