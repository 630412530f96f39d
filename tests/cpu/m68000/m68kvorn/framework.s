| The framework's own instructions for the second 68000-family core, linked
| at 0x1000: MOVEQ and NOP run, then ILLEGAL and a line 1010 word raise
| their exceptions.
	.text
	.globl	start
start:
	moveq	#5,%d0
	nop
	moveq	#-2,%d1
	moveq	#0,%d2
illegal_at:
	illegal
linea_at:
	.short	0xa123
linef_at:
	.short	0xf100
after:
	nop
