| Data movement and arithmetic on the 68000 kind, linked at 0x1000: copies
| 16 longs from 0x4000 to 0x5000, adds the 128-bit number at 0x6000 into the
| one at 0x6100 with ADDX, counts the equal bytes of the 64 at 0x4000 and
| 0x7000 with CMPM, sums the signed words at 0x4000 less those at 0x7000,
| and stores the results at 0x5100 with MOVEM; then loops at "done".
	.text
	.globl	start
start:
	lea	0x4000,%a0
	lea	0x5000,%a1
	moveq	#15,%d0
copy:
	move.l	(%a0)+,(%a1)+
	dbf	%d0,copy

	lea	0x6010,%a0
	lea	0x6110,%a1
	moveq	#3,%d0
	move.w	#0,%ccr
add:
	addx.l	-(%a0),-(%a1)
	dbf	%d0,add
	scs	%d4

	lea	0x4000,%a0
	lea	0x7000,%a1
	moveq	#63,%d0
	moveq	#0,%d5
compare:
	cmpm.b	(%a0)+,(%a1)+
	bne.s	next
	addq.w	#1,%d5
next:
	dbf	%d0,compare

	lea	0x4000,%a0
	lea	0x7000,%a1
	moveq	#31,%d0
	moveq	#0,%d6
sum:
	move.w	(%a0)+,%d1
	ext.l	%d1
	add.l	%d1,%d6
	move.w	(%a1)+,%d1
	ext.l	%d1
	sub.l	%d1,%d6
	dbf	%d0,sum

	movem.l	%d4-%d6,0x5100
	move.l	%d6,%d7
	neg.l	%d7
	move.l	%d7,0x510c
	clr.w	0x510e
	tst.w	0x510c
	seq	%d3
	.globl	done
done:
	bra.s	done
