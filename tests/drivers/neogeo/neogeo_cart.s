| Cartridge program for the standard-row run.  Its reset vector enters the
| system ROM stand-in, which comes back at 0x400.  IRQ1 counts frames and is
| acknowledged; after each frame the program sends the sound commands 1 and 2,
| polling bit 15 of 0x320000 for each answer, and reads the calendar through
| the system ROM's routine.  Fix cell (10, 10) shows board fix tile 0x123 in
| colour code 1, whose pen p is palette word p x 0x111.
        .equ    FRAMES,   0x10fe20      | word: IRQ1 taken
        .equ    MARKER,   0x10fe22      | word: 0x320000 after command 0
        .equ    TIMER,    0x10fe24      | word: after command 1 (the latest)
        .equ    ANSWERS,  0x10fe26      | word: after command 2 (the latest)
        .equ    SENT,     0x10fe28      | word: commands sent after the first
        .equ    CALENDAR, 0x10fe2a      | 6 bytes: the latest calendar reading
        .equ    WAITING,  0x10fe30      | word: 0x320000 read first after a command
        .equ    STATUS,   0x320000
        .equ    IRQ_ACK,  0x3c000c
        .equ    READ_CALENDAR, 0xc00420

        .text
        .long   0x10f000                | stack
        .long   0xc00402                | the system ROM's reset path
        .org    0x64
        .long   irq1
        .long   irq2

        .org    0x400
start:  move.w  #0,0x3a000a              | the board's fix tiles
        move.w  #0x7000+32*10+10,0x3c0000
        move.w  #0x1123,0x3c0002
        lea     0x400022,%a0            | colour code 1, pens 1 to 15
        move.w  #0x0111,%d0
        moveq   #14,%d1
1:      move.w  %d0,(%a0)+
        add.w   #0x0111,%d0
        dbra    %d1,1b
        move.w  #0x2000,%sr
        moveq   #0,%d0
        bsr.s   command
        move.w  %d0,MARKER
loop:   move.w  FRAMES,%d1
1:      cmp.w   FRAMES,%d1
        beq.s   1b
        moveq   #1,%d0
        bsr.s   command
        move.w  %d0,TIMER
        moveq   #2,%d0
        bsr.s   command
        move.w  %d0,ANSWERS
        addq.w  #2,SENT
        lea     CALENDAR,%a0
        jsr     READ_CALENDAR
        bra.s   loop

| Sends d0 and waits for the answer: bit 15 stays clear while it is pending.
command:
        move.b  %d0,STATUS
        move.w  STATUS,WAITING
1:      move.w  STATUS,%d0
        bpl.s   1b
        rts

irq1:   addq.w  #1,FRAMES
        move.w  #4,IRQ_ACK
        rte

irq2:   move.w  #2,IRQ_ACK
        rte
