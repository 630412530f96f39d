; Z80 program of the synthetic QSound-board set: counts its 250 Hz
; interrupts (IM 1) in the first two bytes of the RAM the 68000 shares.
        include "qsound_ticks.inc"
        ei
idle:   jr idle
