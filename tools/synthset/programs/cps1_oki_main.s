| 68000 program of the synthetic OKI-board set: the scene's write table.
        .include "cps1_player.inc"
idle:   stop    #0x2000                 | wait for the next frame
        rts
