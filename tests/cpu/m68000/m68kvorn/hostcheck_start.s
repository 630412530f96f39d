| Start stub of the C kernels: a stack, the kernels, then a loop at done.
	.text
	.globl	_start
_start:
	move.l	#0xf0000,%sp
	jsr	hostcheck_main
	.globl	done
done:
	bra.s	done
