| Instruction snippets of the 68000 core's edge-case tests.  Each label is
| one case; the test sets the registers, runs the case's instructions one by
| one from the label and checks the result.  Forms the assembler rejects
| (the undocumented ones) are written as words.
        .text
        .org 0
        .long   0x00008000
        .long   reset_pc + 0x12000000
        .org 0x400
reset_pc:
        nop

| Data movement
move_b_predec_a7:   move.b  %d0,-(%sp)
move_b_postinc_a7:  move.b  (%sp)+,%d0
move_w_imm:         move.w  #0x8000,%d0
move_l_imm0:        .word   0x203c, 0, 0            | move.l #0,%d0 (the assembler would pick MOVEQ)
move_l_predec:      move.l  %d0,-(%a1)
move_w_ind_ind:     move.w  (%a0),(%a1)
move_l_index_absl:  move.l  4(%a0,%d1.w),0x123456
movea_w_imm:        movea.w #0xffff,%a0
move_b_from_an:     .word   0x100b                  | move.b %a3,%d0
index_word:         move.w  0(%a0,%d1.w),%d0
index_long:         move.w  0(%a0,%d1.l),%d0
moveq_bit8:         .word   0x71ff                  | moveq #-1,%d0 with bit 8 set
movem_save_all:     movem.l %d0-%d7/%a0-%a6,-(%sp)
movem_w_load:       movem.w (%a0)+,%d0
movem_l_load_an:    movem.l (%a0)+,%d0/%a0
movep_l_store:      movep.l %d1,0(%a0)
movep_w_load:       movep.w 0(%a0),%d1
link_a6:            link    %a6,#-8
unlk_a6:            unlk    %a6
exg_d_a:            exg     %d1,%a2
swap_d0:            swap    %d0
ext_w:              ext.w   %d0
ext_l_alt:          .word   0x49c0                  | ext.l %d0, undocumented encoding
lea_index:          lea     2(%a0,%d1.w),%a1
pea_abs:            pea     0x1234

| Arithmetic and logic
add_b_imm:          .word   0xd03c, 1               | add.b #1,%d0 (not ADDQ or ADDI)
subx_b:             subx.b  %d1,%d0
addx_l:             addx.l  %d1,%d0
addx_chain:         addx.l  %d2,%d0
                    addx.l  %d3,%d1
subx_chain:         subx.l  %d2,%d0
                    subx.l  %d3,%d1
negx_chain:         negx.l  %d0
                    negx.l  %d1
negx_b:             negx.b  %d0
neg_w:              neg.w   %d0
cmpa_w:             cmpa.w  #0xffff,%a0
addq_w_an:          addq.w  #8,%a0
addq_b_an:          .word   0x5208                  | addq.b #1,%a0
clr_w_mem:          clr.w   (%a0)
tas_mem:            tas     (%a0)
divu_zero:          divu.w  #0,%d0
divu_overflow:      divu.w  #2,%d0
divs_overflow:      divs.w  #-1,%d0
divs_neg:           divs.w  #2,%d0
divu_ok:            divu.w  %d1,%d0
muls_neg:           muls.w  #-1,%d0
mulu_max:           mulu.w  %d1,%d0
eor_dn_dn:          eor.l   %d1,%d0
andi_l_dn:          andi.l  #0x0f0f0f0f,%d0
cmpi_l_mem:         cmpi.l  #1,(%a0)
tst_l_an:           .word   0x4a88                  | tst.l %a0
cmp_b_an:           .word   0xb008                  | cmp.b %a0,%d0
adda_l_dn:          adda.l  %d1,%a0
adda_l_imm:         adda.l  #0x10000,%a0
cmpm_b_a7:          cmpm.b  (%sp)+,(%sp)+

| Bits, BCD, shifts
btst_imm_33:        btst    #33,%d0
btst_imm_mem:       btst    #9,(%a0)
bset_dn_mem:        bset    %d1,(%a0)
bclr_dn_dn:         bclr    %d1,%d0
btst_dn_imm:        btst    %d1,#0x12
abcd_reg:           abcd    %d1,%d0
abcd_mem:           abcd    -(%a1),-(%a0)
sbcd_reg:           sbcd    %d1,%d0
nbcd_reg:           nbcd    %d0
asl_b_1:            asl.b   #1,%d0
asl_b_8:            asl.b   #8,%d0
asl_l_1:            asl.l   #1,%d0
asl_w_1:            asl.w   #1,%d0
lsr_l_reg:          lsr.l   %d1,%d0
lsl_w_reg:          lsl.w   %d1,%d0
roxl_l_reg:         roxl.l  %d1,%d0
ror_b_reg:          ror.b   %d1,%d0
asr_w_reg:          asr.w   %d1,%d0
asl_mem:            asl.w   (%a0)
| one register-count shift per kind and size, for the count table
asr_b_r:  asr.b %d1,%d0
asr_w_r:  asr.w %d1,%d0
asr_l_r:  asr.l %d1,%d0
asl_b_r:  asl.b %d1,%d0
asl_w_r:  asl.w %d1,%d0
asl_l_r:  asl.l %d1,%d0
lsr_b_r:  lsr.b %d1,%d0
lsr_w_r:  lsr.w %d1,%d0
lsr_l_r:  lsr.l %d1,%d0
lsl_b_r:  lsl.b %d1,%d0
lsl_w_r:  lsl.w %d1,%d0
lsl_l_r:  lsl.l %d1,%d0
roxr_b_r: roxr.b %d1,%d0
roxr_w_r: roxr.w %d1,%d0
roxr_l_r: roxr.l %d1,%d0
roxl_b_r: roxl.b %d1,%d0
roxl_w_r: roxl.w %d1,%d0
roxl_l_r: roxl.l %d1,%d0
ror_b_r:  ror.b %d1,%d0
ror_w_r:  ror.w %d1,%d0
ror_l_r:  ror.l %d1,%d0
rol_b_r:  rol.b %d1,%d0
rol_w_r:  rol.w %d1,%d0
rol_l_r:  rol.l %d1,%d0

| Program control
bra_odd:            .word   0x60ff                  | bra.s with displacement -1
beq_w_not_taken:    beq.w   beq_w_not_taken + 0x100
dbf_loop:           dbf     %d0,dbf_loop
jmp_a0:             jmp     (%a0)
bsr_after_jmp:      bsr.w   bsr_after_jmp + 0x40
rts_plain:          rts
jmp_odd:            jmp     (%a0)
move_to_sr_user:    move.w  %d0,%sr
move_to_sr_super:   move.w  #0x0700,%sr
move_to_sr_2700:    move.w  #0x2700,%sr
move_to_sr_2100:    move.w  #0x2100,%sr
                    nop
move_to_ccr_ff:     move.w  #0xff,%ccr
ori_sr_700:         ori.w   #0x0700,%sr
device_write_ori:   move.w  %d0,(%a0)
                    ori.w   #0x0700,%sr
andi_ccr:           andi.b  #0x0f,%ccr
eori_sr:            eori.w  #0x001f,%sr
chk_above:          chk.w   #100,%d0
chk_below:          chk.w   #100,%d0
chk_inside:         chk.w   #100,%d0
trapv_plain:        trapv
trap_15:            trap    #15
st_mem:             st      (%a0)
sf_d0:              sf      %d0
st_d0:              st      %d0
rtr_plain:          rtr
rte_plain:          rte
stop_2000:          stop    #0x2000
                    nop
stop_2700:          stop    #0x2700
                    nop
reset_plain:        reset
                    nop
move_usp:           move.l  %a0,%usp
                    move.l  %usp,%a1
illegal_op:         illegal
line_a:             .word   0xa123
line_f:             .word   0xf123
unassigned:         .word   0x4e7c
movec_off:          .word   0x4e7b, 0x0801          | movec %d0,%vbr (68010)
rtd_off:            .word   0x4e74, 0x0004          | rtd #4 (68010)
from_ccr_on:        .word   0x42c0                  | move %ccr,%d0 (68010)
nop_plain:          nop
nop_loop:           nop
                    bra.s   nop_loop
