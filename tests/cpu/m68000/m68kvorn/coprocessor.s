| Breakpoint and coprocessor words for the second 68000-family core, linked
| at 0x1000.  On the 68020 a coprocessor word is taken alone: the word after
| it runs as the next opcode.
	.text
	.globl	start
start:
bkpt_at:
	bkpt	#0
cpgen_at:
	.short	0xf200
	nop
cpbcc_at:
	.short	0xf280
	nop
cpscc_at:
	.short	0xf240
cpdbcc_at:
	.short	0xf248
cptrapcc_at:
	.short	0xf27c
save_at:
	.short	0xf100
restore_at:
	.short	0xf140
