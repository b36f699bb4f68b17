/* The .COM's image: loaded at offset 100h of its segment, the start-up first, then the code,
   the constants, the data, and the zero-filled data, which the file does not hold. */
ENTRY(_start)

SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.*)
  }
  .rodata : {
    *(.rodata .rodata.*)
    . = ALIGN(4);
    __init_array_start = .;
    KEEP(*(SORT_BY_INIT_PRIORITY(.init_array.*) .init_array))
    __init_array_end = .;
  }
  .data : {
    *(.data .data.*)
  }
  .bss (NOLOAD) : {
    __bss_start = .;
    *(.bss .bss.* COMMON)
    __bss_end = .;
  }
  /DISCARD/ : {
    *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.fini_array .fini_array.*)
  }
}

/* The stack grows down from the segment's top: at least 8 KB of it above the data. */
ASSERT(__bss_end < 0x10000 - 0x2000, "the program leaves too little room for its stack")
