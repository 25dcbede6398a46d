/* Version note of a first-run probe: owner "Vex", type 1, PROBE_VERSION. */
    .section .note.vex.version, "a", @note
    .balign 4
    .long 4
    .long 2f - 1f
    .long 1
    .asciz "Vex"
    .balign 4
1:  .asciz PROBE_VERSION
2:  .balign 4
    .section .note.GNU-stack, "", @progbits
