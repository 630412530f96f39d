| The 68020 additions over tables that the test lays out, linked at 0x1000
| and run on the 68020 kind; results go to 0x6000 and up.  Each table's
| entry count is the long just below it.  Vector 6 (CHK2) and vector 7
| (TRAPcc) point at the handlers below, which count in A5 and D6.
	.text
	.globl	start
start:
	suba.l	%a5,%a5

| Bit fields of the bytes at 0x4000 from EA 0x4008, by register offset and
| width: BFEXTU, BFEXTS, BFFFO to 0x6000; BFINS into the copy at 0x4100 and
| BFCHG of the copy at 0x4200, at EA + 0x100 and EA + 0x200.
	lea	0x5000,%a2
	lea	0x6000,%a3
	move.l	0x4ffc,%d7
bitfields:
	move.l	(%a2)+,%d1
	move.l	(%a2)+,%d2
	move.l	(%a2)+,%d3
	bfextu	0x4008{%d1:%d2},%d4
	move.l	%d4,(%a3)+
	bfexts	0x4008{%d1:%d2},%d4
	move.l	%d4,(%a3)+
	bfffo	0x4008{%d1:%d2},%d4
	move.l	%d4,(%a3)+
	lea	0x4108,%a0
	bfins	%d3,(%a0){%d1:%d2}
	lea	0x4200,%a0
	bfchg	8(%a0){%d1:%d2}
	subq.l	#1,%d7
	bne.w	bitfields

| CMP2.L and CHK2.L: value, lower, upper; the CCR after CMP2 to 0x6100.
	lea	0x5100,%a2
	lea	0x6100,%a3
	move.l	0x50fc,%d7
bounds_long:
	move.l	(%a2)+,%d0
	cmp2.l	(%a2),%d0
	move.w	%ccr,(%a3)+
	chk2.l	(%a2),%d0
	addq.l	#8,%a2
	subq.l	#1,%d7
	bne.w	bounds_long

| CMP2.W and CHK2.W on a data register: value, lower word, upper word.
	lea	0x5200,%a2
	lea	0x6200,%a3
	move.l	0x51fc,%d7
bounds_word:
	move.l	(%a2)+,%d0
	cmp2.w	(%a2),%d0
	move.w	%ccr,(%a3)+
	chk2.w	(%a2),%d0
	addq.l	#4,%a2
	subq.l	#1,%d7
	bne.w	bounds_word

| PACK of each ASCII digit pair with -0x3030, UNPK back with 0x3030, to
| 0x6300; then PACK -(A0),-(A1) of the whole table to 0x6400.
	lea	0x5300,%a2
	lea	0x6300,%a3
	move.l	0x52fc,%d7
	move.l	%d7,%d6
digits:
	move.w	(%a2)+,%d0
	pack	%d0,%d1,#-0x3030
	move.w	%d1,(%a3)+
	unpk	%d1,%d2,#0x3030
	move.w	%d2,(%a3)+
	subq.l	#1,%d7
	bne.w	digits
	lea	0x6400,%a1
	adda.l	%d6,%a1
pack_memory:
	pack	-(%a2),-(%a1),#-0x3030
	subq.l	#1,%d6
	bne.w	pack_memory

| CAS2.L: m1, m2, c1, c2, u1, u2; memory longs, D0, D1 and the CCR word to
| 0x6500.
	lea	0x5400,%a2
	lea	0x6500,%a3
	move.l	0x53fc,%d7
	lea	0x7000,%a0
	lea	0x7004,%a1
swaps:
	move.l	(%a2)+,(%a0)
	move.l	(%a2)+,(%a1)
	movem.l	(%a2)+,%d0-%d3
	cas2.l	%d0:%d1,%d2:%d3,(%a0):(%a1)
	move.w	%ccr,%d4
	move.l	(%a0),(%a3)+
	move.l	(%a1),(%a3)+
	movem.l	%d0-%d1,(%a3)
	addq.l	#8,%a3
	move.w	%d4,(%a3)+
	subq.l	#1,%d7
	bne.w	swaps

| Memory-indirect operands over the index table: A0 = 0x7100, the pointer
| table at 0x7100 + 0x10; the longs read to 0x6600.
	lea	0x5600,%a2
	lea	0x6600,%a3
	move.l	0x55fc,%d7
	lea	0x7100,%a0
indirect:
	move.l	(%a2)+,%d1
	move.l	([0x10,%a0],%d1.l*4,0x20),(%a3)+
	move.l	([0x10,%a0,%d1.l*4],0x20),(%a3)+
	move.l	([0x12340,%a0,%d1.w*2],0x12344),(%a3)+
	move.l	([0x10,%a0],%d1.w*8),(%a3)+
	move.l	([0x7110,%za0],%zd1,-4),(%a3)+
	move.l	([%a0,%d1.l],8),(%a3)+
	move.l	([0x7110]),(%a3)+
	subq.l	#1,%d7
	bne.w	indirect

| TRAPcc under every CCR value: the traps taken, as bits NE EQ CC HI LT,
| to 0x6700.
	lea	0x6700,%a3
	moveq	#0,%d0
conditions:
	moveq	#0,%d6
	move.w	%d0,%ccr
	trapne
	add.l	%d6,%d6
	move.w	%d0,%ccr
	trapeq.w	#1
	add.l	%d6,%d6
	move.w	%d0,%ccr
	trapcc.l	#2
	add.l	%d6,%d6
	move.w	%d0,%ccr
	traphi
	add.l	%d6,%d6
	move.w	%d0,%ccr
	traplt
	move.w	%d6,(%a3)+
	addq.w	#1,%d0
	cmp.w	#32,%d0
	bne.w	conditions

	.globl	done
done:
	.word	0x60fe		| bra.s done

	.globl	chk_handler
chk_handler:
	addq.l	#1,%a5
	rte
	.globl	trap_handler
trap_handler:
	addq.l	#1,%d6
	rte
