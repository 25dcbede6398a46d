/* A test executable carrying two version notes, like a version resource
   with two translations. */
    .section .note.vex.version, "a", @note
    .balign 4
    .long 4, 8, 1
    .asciz "Vex"
    .asciz "1.0.0.0"
    .balign 4
    .long 4, 8, 1
    .asciz "Vex"
    .asciz "2.5.0.1"
    .balign 4
    .text
    .globl main
main:
    xorl %eax, %eax
    ret
    .section .note.GNU-stack, "", @progbits
