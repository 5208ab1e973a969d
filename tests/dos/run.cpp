// RUN [/LEAVE=<paragraphs>] [/BREAK=C|B|S] <record file> <program> [<command tail>]: runs
// the program (its whole name, as DOS's exec takes it) with the rest of the command line as
// its tail, exactly as given, with no more free memory than the paragraphs (of 16 bytes)
// when /LEAVE is given; with /BREAK, at the program's first read of a file, does what DOS
// does when it finds a Ctrl-C (C) or a Ctrl-Break (B) there, or at its first write what
// DOS does on a full disk (S). It writes one line to the
// record file: the exit code, how the program ended (0 by
// itself, 1 by Ctrl-C, 2 by a critical error, 3 staying resident), and the speaker's two
// bits of port 61h after it, which a program that stopped its tone leaves at 0. When the
// program cannot be run: "exec failed" and DOS's error code.
#include "tests/dos/dos_test.h"

extern "C" unsigned char dosProgramSegmentPrefix[256];

// DOS's exec (AX=4B00h) of the program named at `name` with the parameter block at
// `block`; 0, or DOS's error code. DOS 2 returns with every register lost, the stack's
// too, so the stack is kept in the code segment, the only one known after the call.
extern "C" unsigned dosExec(const char* name, const void* block);
asm(R"(
    .pushsection .text.dosExec, "ax", @progbits
    .code16
    .globl dosExec
dosExec:
    pushal
    movl 36(%esp), %edx
    movl 40(%esp), %ebx
    movw %sp, %cs:.LexecStack
    movw %ss, %cs:.LexecStack+2
    movw $0x4b00, %ax
    int $0x21
    cli
    movw %cs:.LexecStack+2, %ss
    movw %cs:.LexecStack, %sp
    sti
    pushw %cs
    popw %ds
    pushw %cs
    popw %es
    jc 1f
    xorw %ax, %ax
1:  movzwl %ax, %eax
    movl %eax, 28(%esp)
    popal
    retl
.LexecStack:
    .word 0, 0
    .popsection
    .code16gcc
)");

// /BREAK: a hook of int 21h. With C or B, at the first read (AH=3Fh) it issues int 23h
// with the caller's registers and stack, as DOS does when it finds a Ctrl-C during a
// call, and then lets the call go on, as DOS does when the handler returns; for a
// Ctrl-Break the keyboard's int 1Bh comes first, as the BIOS issues it. With S, the first
// write (AH=40h) writes nothing and returns 0 bytes without an error, as DOS does on a
// full disk. dosHookBreak(kind) installs the hook armed with the letter; dosUnhookBreak
// puts DOS's vector back.
extern "C" void dosHookBreak(unsigned kind);
extern "C" void dosUnhookBreak();
asm(R"(
    .pushsection .text.dosBreakHook, "ax", @progbits
    .code16
dosBreakHook:
    cmpb $0, %cs:.LbreakKind
    je 3f
    cmpb $0x40, %ah
    je 4f
    cmpb $0x3f, %ah
    jne 3f
    cmpb $0x53, %cs:.LbreakKind  # 'S' waits for a write
    je 3f
    cmpb $0x42, %cs:.LbreakKind  # 'B'
    movb $0, %cs:.LbreakKind
    jne 1f
    int $0x1b
1:  int $0x23
3:  ljmp *%cs:.LdosVector
4:  cmpb $0x53, %cs:.LbreakKind
    jne 3b
    movb $0, %cs:.LbreakKind
    xorw %ax, %ax
    pushw %bp
    movw %sp, %bp
    andw $0xfffe, 6(%bp)  # the caller's carry flag: no error
    popw %bp
    iret

    .globl dosHookBreak
dosHookBreak:
    pushal
    movb 36(%esp), %al
    movb %al, %cs:.LbreakKind
    movw $0x3521, %ax
    int $0x21
    movw %bx, %cs:.LdosVector
    movw %es, %cs:.LdosVector+2
    pushw %cs
    popw %es
    movw $0x2521, %ax
    movw $dosBreakHook, %dx
    int $0x21
    popal
    retl

    .globl dosUnhookBreak
dosUnhookBreak:
    pushal
    pushw %ds
    movw %cs:.LdosVector, %dx
    movw %cs:.LdosVector+2, %ds
    movw $0x2521, %ax
    int $0x21
    popw %ds
    popal
    retl
.LbreakKind:
    .byte 0
.LdosVector:
    .word 0, 0
    .popsection
    .code16gcc
)");

namespace {

struct [[gnu::packed]] ExecBlock {
    std::uint16_t environment;  // 0: a copy of this program's
    std::uint16_t tailOffset, tailSegment;
    std::uint16_t fcb1Offset, fcb1Segment;
    std::uint16_t fcb2Offset, fcb2Segment;
};

unsigned char tail[128];  // the child's command tail: its length, the bytes, CR
ExecBlock block;

std::uint16_t codeSegment() {
    std::uint16_t segment;
    asm("movw %%cs, %0" : "=r"(segment));
    return segment;
}

// The command tail after its first `words` words, blanks before the next one kept.
void takeChildTail(int words) {
    const unsigned char* own = dosProgramSegmentPrefix + 0x81;
    unsigned length = dosProgramSegmentPrefix[0x80], k = 0;
    for (int word = 0; word < words; ++word) {
        while (k < length && (own[k] == ' ' || own[k] == '\t')) ++k;
        while (k < length && own[k] != ' ' && own[k] != '\t' && own[k] != '\r') ++k;
    }
    unsigned n = 0;
    for (; k < length && own[k] != '\r' && n < 126; ++k) tail[1 + n++] = own[k];
    tail[0] = static_cast<unsigned char>(n);
    tail[1 + n] = '\r';
}

// Takes all free memory but `paragraphs` of it, which is then all the child can have.
void leaveFree(unsigned paragraphs) {
    dos_test::Registers r{};
    r.ax = 0x4800;
    r.bx = 0xFFFF;  // fails, and tells the largest block there is
    platform::dos::dosCall(&r);
    if (r.bx <= paragraphs) return;
    r.bx = static_cast<std::uint16_t>(r.bx - paragraphs);
    r.ax = 0x4800;
    platform::dos::dosCall(&r);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace dos_test;
    std::string_view leave = "/LEAVE=", stop = "/BREAK=";
    unsigned paragraphs = 0, kind = 0;
    int first = 1;
    for (; first < argc && argv[first][0] == '/'; ++first) {
        std::string_view option(argv[first]);
        if (option.starts_with(leave)) paragraphs = number(argv[first] + leave.size(), 10);
        else if (option.starts_with(stop)) kind = static_cast<unsigned char>(option[stop.size()]);
        else return 2;
    }
    if (argc < first + 2) return 2;
    // A .COM program holds all free memory: keep 64 KiB, its own segment.
    Registers r{};
    r.ax = 0x4A00;
    r.bx = 0x1000;
    platform::dos::dosCall(&r);
    if (paragraphs != 0) leaveFree(paragraphs);
    takeChildTail(first + 1);
    std::uint16_t segment = codeSegment();
    block = {0, platform::dos::offsetOf(tail), segment, 0x5C, segment, 0x6C, segment};
    Line line{};
    if (kind != 0) dosHookBreak(kind);
    unsigned failure = dosExec(argv[first + 1], &block);
    if (kind != 0) dosUnhookBreak();
    if (failure != 0) {
        line.add("exec failed ");
        line.addDecimal(failure);
    } else {
        r = {};
        r.ax = 0x4D00;
        platform::dos::dosCall(&r);
        line.addDecimal(r.ax & 0xFF);
        line.add(" ");
        line.addDecimal(r.ax >> 8);
        line.add(" ");
        line.addDecimal(platform::dos::inByte(0x61) & 3);
    }
    line.add("\r\n");
    return platform::writeNewFile(argv[first], line.view()) ? 0 : 1;
}
