# The instruction check's probe (instruction_check_probe): routines of instructions beyond the
# Pentium, beyond the Pentium Pro, and of the Pentium's own, which the check must pass. Bytes
# written out are what the assembler will not write: objdump's listing of each is beside it.
        .text
# Beyond both levels but the P6's four (nopl, nopw, cmovne, fcomi).
_probe_beyond:
        nopl    0x0(%eax)
        nopw    0x0(%eax,%eax,1)
        endbr32
        bndmk   (%eax), %bnd0
        ldmxcsr (%esp)
        stmxcsr (%esp)
        vzeroupper
        xgetbv
        rdtscp
        rdrand  %eax
        andn    %ecx, %ebx, %eax
        adcx    %ecx, %eax
        clflushopt (%eax)
        kmovw   %k1, %eax
        monitor
        xbegin  1f
1:      syscall
        cmovne  %ecx, %eax
        fcomi   %st(1), %st
        fisttpl (%esp)
        sysenter
        .byte 0x0f, 0x04                        # (bad)
        .byte 0xf0, 0x89, 0xc0                  # lock mov %eax,%eax: mov takes no lock
        .byte 0xf0, 0x01, 0xc0                  # lock add %eax,%eax: no memory operand
        .byte 0xf3, 0x01, 0xc0                  # repz add %eax,%eax: no string instruction
        .byte 0x2e, 0x0f, 0x05                  # cs syscall
        .byte 0x66, 0x0f, 0x01, 0xf9            # data16 rdtscp
        .byte 0xf2, 0xeb, 0x00                  # bnd jmp
        .byte 0x0f, 0x26, 0xf0                  # mov %eax,%tr6: the 486's test register
        .byte 0x26                              # es, on nothing
# The Pentium Pro's, beyond the Pentium.
_probe_p6:
        cmovbe  (%eax), %ecx
        fcmovbe %st(1), %st
        fucomip %st(1), %st
        ud2
        rdpmc
        .byte 0x0f, 0x1f, 0xc0                  # nop %eax
        pause
        tzcnt   %eax, %ecx
        .byte 0x66, 0x66, 0x0f, 0x1f, 0x44, 0, 0  # data16 nopw 0x0(%eax,%eax,1)
# The Pentium's, with the prefixes and suffixes that fit them.
_probe_pentium:
        nop
        xchg    %ax, %ax
        .byte 0x8d, 0x74, 0x26, 0x00            # lea 0x0(%esi,%eiz,1),%esi
        lock cmpxchg8b (%esi)
        lock xadd %eax, (%edx)
        lock addl $1, 4(%ecx)
        lock xchg %eax, (%ecx)
        rep movsl
        repz cmpsb
        rep stosl
        cpuid
        rdtsc
        rdmsr
        wrmsr
        bswap   %eax
        movzbl  (%eax), %ecx
        movswl  %ax, %ecx
        cwtl
        cltd
        fldt    (%eax)
        fistpll (%eax)
        fildll  (%eax)
        fnstsw  %ax
        sahf
        fucompp
        fsincos
        fprem1
        sete    %al
        mov     %fs:0x0, %eax
        .byte 0x66, 0x66, 0x90                  # data16 xchg %ax,%ax
        .byte 0x2e, 0x8d, 0xb4, 0x26, 0, 0, 0, 0  # lea %cs:0x0(%esi,%eiz,1),%esi
        .byte 0x67, 0x90                        # addr16 nop
        jne     _probe_pentium
        ret
# Excepted by name in instruction_probe_exceptions.txt: its rdrand, not its ldmxcsr.
_probe_guarded:
        rdrand  %eax
        ldmxcsr (%esp)
        ret
# A constant among the code, excepted whole; it reads as "lock aas" at its end.
_probe_constant:
        .double 1.0
