| 68000 program of the synthetic OKI-board set: the scene's write table.
| Between entries it polls the frame counter, as games wait for the vblank.
        .include "cps1_player.inc"
idle:   move.w  FRAMES,%d0
1:      cmp.w   FRAMES,%d0
        beq.s   1b
        rts
