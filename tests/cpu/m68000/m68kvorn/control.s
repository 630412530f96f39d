| Program control on every kind of the second 68000-family core, linked at
| 0x1000: a DBF loop, calls and returns, traps into supervisor handlers that
| return with RTE, a drop to user state and back through a trap, and a STOP
| that an interrupt ends.  The test points vectors 32-34 and 27 at the
| handlers; counts are kept in address registers (LEA steps them).
	.text
	.globl	start
start:
	moveq	#4,%d0
	lea	0,%a0
loop:
	lea	1(%a0),%a0
	dbf	%d0,loop
	bsr.s	sub
	jsr	sub
	trap	#0
	move.w	#0x0000,%sr
user:
	trap	#1
	trap	#2
super:
	stop	#0x2000
after_stop:
	bra.s	done
sub:
	lea	0x10(%a1),%a1
	rts
trap0:
	lea	0x100(%a2),%a2
	rte
trap1:
	lea	1(%a3),%a3
	rte
trap2:
	jmp	super
irq3:
	lea	1(%a4),%a4
	rte
done:
	bra.s	done
