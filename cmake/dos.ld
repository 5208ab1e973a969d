/* A DOS .COM program: one 64 KiB segment, CS = DS = ES = SS, loaded at offset 100h after
   the program segment prefix. The file is the code and the initialised data; the zeroed
   data follows them in memory, cleared by the start-up, and the stack grows down from the
   top of the segment towards it. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(_start)

/* The least stack the program may be left: the checker's deepest path measures well below. */
dosStackReserve = 8K;

SECTIONS
{
  /* The program segment prefix, which DOS builds below the program: the command tail at
     80h, the environment's segment at 2Ch, the end of the memory given at 2. */
  dosProgramSegmentPrefix = 0;

  . = 0x100;
  .text : {
    KEEP(*(.text.dosStart))          /* the first byte of the file is the entry */
    *(.text .text.*)
  }
  dosCodeEnd = .;
  .rodata : { *(.rodata .rodata.*) }
  .data : { *(.data .data.*) }
  /* Nothing runs before main but the start-up: no constructor may be left to run. */
  .init_array : { *(.init_array .init_array.* .ctors .ctors.*) }
  dosFileEnd = .;
  .bss (NOLOAD) : ALIGN(4) {
    dosZeroedStart = .;
    *(.bss .bss.*) *(COMMON)
    . = ALIGN(4);
    dosZeroedEnd = .;
  }

  /DISCARD/ : {
    *(.eh_frame .eh_frame_hdr .gcc_except_table .gcc_except_table.*)
    *(.comment) *(.note .note.*) *(.fini_array .fini_array.* .dtors .dtors.*)
  }
}

ASSERT(SIZEOF(.init_array) == 0, "a static constructor would never run: make the variable constinit")
ASSERT(dosZeroedEnd + dosStackReserve <= 0x10000,
       "code, data, zeroed data and 8 KiB of stack do not fit one 64 KiB segment")
