| A 68020 program for a headless machine: ROM at 0, work RAM at 0xFF0000,
| the vblank interrupt on level 2.  The main loop runs 68020 instructions
| over a few values and leaves the results at 0xFF0000, then waits in STOP
| for three vblanks (counted by the interrupt handler) and writes a marker.
        .text
        .org 0
        .long   0x00fffff0              | supervisor stack at the top of work RAM
        .long   start
        .org 0x68                       | autovector 2
        .long   vblank
        .org 0x400
start:
        lea     0xff0000,%a5
        move.w  #0x2000,%sr
        moveq   #9,%d7                  | ten rounds of the loop
loop:
        | 64-bit product and 64-by-32 quotient and remainder
        move.l  #0x12345678,%d0
        mulu.l  #0x9abcdef0,%d1:%d0
        move.l  %d1,0x00(%a5)
        move.l  %d0,0x04(%a5)
        divu.l  #0x10000001,%d1:%d0
        move.l  %d0,0x08(%a5)
        move.l  %d1,0x0c(%a5)
        | signed long product and quotient
        move.l  #-1000,%d2
        muls.l  #77777,%d2
        move.l  %d2,0x10(%a5)
        divsl.l #-13,%d3:%d2
        move.l  %d2,0x14(%a5)
        move.l  %d3,0x18(%a5)
        | bit fields in a register and in memory
        move.l  #0xdeadbeef,%d4
        bfextu  %d4{#8:#12},%d5
        move.l  %d5,0x1c(%a5)
        bfexts  %d4{#0:#8},%d5
        move.l  %d5,0x20(%a5)
        clr.l   0x24(%a5)
        moveq   #0x15,%d5
        bfins   %d5,0x24(%a5){#3:#5}
        bfffo   %d4{#4:#20},%d6
        move.l  %d6,0x28(%a5)
        | EXTB.L, CAS, CHK2, scaled index, LINK.L
        move.l  #0x1234,%d0
        move.b  #0x80,%d0
        extb.l  %d0
        move.l  %d0,0x2c(%a5)
        move.l  #5,0x30(%a5)
        moveq   #5,%d0
        moveq   #9,%d1
        cas.l   %d0,%d1,0x30(%a5)
        moveq   #1,%d0
        lea     table(%pc),%a0
        move.l  (%a0,%d0.l*4),0x34(%a5)
        moveq   #3,%d0
        chk2.l  bounds(%pc),%d0
        scs     0x38(%a5)
        link.l  %a6,#-40000
        move.l  #0xcafe,-40000(%a6)
        move.l  -40000(%a6),0x3c(%a5)
        unlk    %a6
        addq.l  #1,0x40(%a5)            | rounds run
        dbra    %d7,loop
1:      stop    #0x2000
        cmpi.w  #3,0x100(%a5)
        blo.s   1b
        move.l  #0x600dc0de,0x104(%a5)
2:      stop    #0x2000
        bra.s   2b

vblank: addq.w  #1,0xff0100
        rte

        .even
table:  .long   0x11111111, 0x22222222, 0x33333333
bounds: .long   1, 8
