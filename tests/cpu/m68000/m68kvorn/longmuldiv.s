| The long multiplies and divides of the second 68000-family core over a
| table of inputs: a0 the inputs (a, b, h per entry), a1 the zeroed outputs,
| d6 the entry count less one, all set by the test.  Each operation starts
| from a clear CCR and appends its result longs and its CCR to the outputs
| (OR into zeroed memory: this loop needs no MOVE).
	.macro	load dst, src
	moveq	#0,\dst
	or.l	\src,\dst
	.endm
	.macro	save reg
	or.l	\reg,(%a1)+
	.endm
	.macro	flags
	move.w	%ccr,%d7
	or.w	%d7,(%a1)+
	.endm

	.text
	.globl	start
start:
loop:
	load	%d0,(%a0)+		| a
	load	%d1,(%a0)+		| b
	load	%d2,(%a0)+		| h
	| products: 64 bits unsigned, signed; 32 bits unsigned, signed
	load	%d3,%d1
	andi.b	#0,%ccr
	mulu.l	%d0,%d4:%d3
	flags
	save	%d4
	save	%d3
	load	%d3,%d1
	andi.b	#0,%ccr
	muls.l	%d0,%d4:%d3
	flags
	save	%d4
	save	%d3
	load	%d3,%d1
	andi.b	#0,%ccr
	mulu.l	%d0,%d3
	flags
	save	%d3
	load	%d3,%d1
	andi.b	#0,%ccr
	muls.l	%d0,%d3
	flags
	save	%d3
	| quotients of h:a by b, unsigned and signed, then of a alone
	load	%d3,%d0
	load	%d4,%d2
	andi.b	#0,%ccr
	divu.l	%d1,%d4:%d3
	flags
	save	%d4
	save	%d3
	load	%d3,%d0
	load	%d4,%d2
	andi.b	#0,%ccr
	divs.l	%d1,%d4:%d3
	flags
	save	%d4
	save	%d3
	load	%d3,%d0
	moveq	#0,%d4
	andi.b	#0,%ccr
	divul.l	%d1,%d4:%d3
	flags
	save	%d4
	save	%d3
	load	%d3,%d0
	moveq	#0,%d4
	andi.b	#0,%ccr
	divsl.l	%d1,%d4:%d3
	flags
	save	%d4
	save	%d3
	dbf	%d6,loop
	.globl	finish
finish:
	bra.w	finish
