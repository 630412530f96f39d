; Z80 program of the synthetic QSound-board set: counts its 250 Hz
; interrupts (IM 1) in the first two bytes of the RAM the 68000 shares,
; then plays the QSound tables the 68000's commands pick.
        include "qsound_ticks.inc"
        include "qsound_player.inc"

        ds tone_table-$
        db 0            ; the set writer puts the tables here
