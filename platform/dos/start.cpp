// The program's start-up and its gateways to DOS and the BIOS, in assembly: DOS enters a
// .COM program at offset 100h with CS = DS = ES = SS and the stack at the top of the
// segment, and the compiler's code needs a 386, a whole segment, zeroed data and the
// upper half of ESP clear. The start-up refuses an older processor or a smaller
// segment with a message on the screen and exit code 5, the checker's failure, clears
// the zeroed data, takes over the critical-error prompt and Ctrl-C, divides the command line
// (process.cpp) and calls main, whose result it returns to DOS should it ever come back.

asm(R"(
    .pushsection .text.dosStart, "ax", @progbits
    .code16
    .globl _start
_start:
    # 8086 instructions only until the processor is known. The flags' bits 12 to 15 stay
    # set on an 8086 and 80186 and stay clear on an 80286 in real mode; a 386 keeps
    # what is written there.
    pushf
    pop %ax
    mov %ax, %cx
    and $0x0fff, %ax
    push %ax
    popf
    pushf
    pop %ax
    and $0xf000, %ax
    cmp $0xf000, %ax
    je .LdosOldProcessor
    mov %cx, %ax
    or $0xf000, %ax
    push %ax
    popf
    pushf
    pop %ax
    test $0xf000, %ax
    jz .LdosOldProcessor
    push %cx
    popf

    # The memory DOS gave ends at the segment at offset 2 of the program segment prefix;
    # the program needs the whole of its own.
    mov 2, %ax
    mov %cs, %bx
    sub %bx, %ax
    cmp $0x1000, %ax
    jb .LdosSmallMemory

    # Compiled code addresses the stack through the whole of ESP.
    movzwl %sp, %esp
    and $0xfffc, %sp
    cld
    mov $dosZeroedStart, %di
    mov $dosZeroedEnd, %cx
    sub %di, %cx
    xor %al, %al
    rep stosb

    # A disk error fails the call that met it, as a missing disk or file would, instead
    # of stopping the run at DOS's Abort, Retry, Fail prompt, which no one would answer
    # in a judging system. DOS puts its own handler back when the program ends.
    mov $0x2524, %ax
    mov $dosCriticalError, %dx
    int $0x21

    # Ctrl-C, and Ctrl-Break, which DOS turns into one, end the run as a checker failure
    # with exit code 5: DOS's own handler would end it with 0, which a judging system
    # takes for an acceptance. DOS puts its handler back when the program ends.
    mov $0x2523, %ax
    mov $dosBreak, %dx
    int $0x21

    calll dosCommandLine
    pushl $dosArgumentVector
    pushl %eax
    calll main
    mov $0x4c, %ah
    int $0x21

.LdosOldProcessor:
    mov $dosProcessorMessage, %si
    jmp .LdosRefuse
.LdosSmallMemory:
    mov $dosMemoryMessage, %si
.LdosRefuse:
    # The BIOS's teletype on the active page: the screen, as the checker's own console.
    mov $0x0f, %ah
    int $0x10
.LdosShow:
    lodsb
    test %al, %al
    jz .LdosRefused
    mov $0x0e, %ah
    int $0x10
    jmp .LdosShow
.LdosRefused:
    mov $0x4c05, %ax
    int $0x21

dosCriticalError:
    mov $3, %al
    iret

    # DOS calls this at a Ctrl-C it finds in one of the program's calls, with the
    # program's registers and stack: DS is the program's segment. DOS allows any call
    # here, the end of the program too.
dosBreak:
    cld
    mov $dosBreakMessage, %si
    jmp .LdosRefuse

    # "ОШИБКА Нужен процессор 80386 или новее" and "ОШИБКА Нужно 64 КБ памяти", in code
    # page 866, as the checker's failure line shows a comment.
dosProcessorMessage:
    .ascii "\216\230\210\201\212\200 \215\343\246\245\255 \257\340\256\346\245\341\341\256\340 80386 \250\253\250 \255\256\242\245\245 \r\n\0"
dosMemoryMessage:
    .ascii "\216\230\210\201\212\200 \215\343\246\255\256 64 \212\201 \257\240\254\357\342\250 \r\n\0"
    # "ОШИБКА Прервано: Ctrl-C или Ctrl-Break", shown in the same way.
dosBreakMessage:
    .ascii "\216\230\210\201\212\200 \217\340\245\340\242\240\255\256: Ctrl-C \250\253\250 Ctrl-Break \r\n\0"
    .popsection

    # The gateways: the registers from the record whose address is the argument, the
    # interrupt, the registers and flags back into the record. The record's address is
    # kept in memory, since an interrupt may change any register it returns nothing in.
    .macro dosGateway name, vector
    .pushsection .text.\name, "ax", @progbits
    .globl \name
\name:
    pushal
    movl 36(%esp), %ebx
    movw %bx, dosGatewayRecord
    movw 4(%bx), %cx
    movw 6(%bx), %dx
    movw 8(%bx), %si
    movw 10(%bx), %di
    movw (%bx), %ax
    movw 2(%bx), %bx
    int $\vector
    pushfw
    pushw %bx
    movw dosGatewayRecord, %bx
    movw %ax, (%bx)
    popw 2(%bx)
    movw %cx, 4(%bx)
    movw %dx, 6(%bx)
    movw %si, 8(%bx)
    movw %di, 10(%bx)
    popw 12(%bx)
    popal
    retl
    .popsection
    .endm

    dosGateway dosCall, 0x21
    dosGateway videoCall, 0x10

    .pushsection .bss.dosGatewayRecord, "aw", @nobits
    .balign 2
dosGatewayRecord:
    .skip 2
    .popsection
    .code16gcc
)");
