/* A test tool's .COM: code and data together from offset 100h; only what the file holds. */
ENTRY(_start)
SECTIONS
{
  . = 0x100;
  .text : {
    KEEP(*(.text.start))
    *(.text .text.* .rodata .rodata.* .data .data.* .bss .bss.*)
  }
  /DISCARD/ : { *(.comment) *(.note .note.*) }
}
