// SCREEN.COM: run right after the program under test, it writes SCREEN.BIN in the current
// directory: the 4000 bytes of the 80x25 text page at B800h (character, colours), the
// cursor's column and row, the exit code and the kind of end of the program before it
// (int 21h function 4Dh), the video mode, a zero byte and the int 1Bh vector (offset,
// segment). Then it throws away keys left in the BIOS's keyboard buffer, so that the next
// case starts with none.
  .code16
  .section .text.start, "ax", @progbits
  .globl _start
_start:
  mov $0x4d00, %ax
  int $0x21
  mov %ax, ending
  push %ds
  mov $0x40, %ax
  mov %ax, %ds
  mov 0x50, %ax
  // Keys left over: the buffer's head put on its tail.
  cli
  mov 0x1c, %bx
  mov %bx, 0x1a
  sti
  pop %ds
  mov %ax, cursor
  mov $0x0f00, %ax
  int $0x10
  mov %al, mode
  push %es
  mov $0x351b, %ax
  int $0x21
  mov %bx, breakVector
  mov %es, breakVector+2
  pop %es
  // Create SCREEN.BIN.
  mov $0x3c00, %ax
  xor %cx, %cx
  mov $name, %dx
  int $0x21
  jc fail
  mov %ax, %bx
  // The page, from the display's memory.
  push %ds
  mov $0xb800, %ax
  mov %ax, %ds
  xor %dx, %dx
  mov $4000, %cx
  mov $0x4000, %ax
  int $0x21
  pop %ds
  jc fail
  mov $0x4000, %ax
  mov $10, %cx
  mov $cursor, %dx
  int $0x21
  jc fail
  mov $0x3e00, %ax
  int $0x21
  mov $0x4c00, %ax
  int $0x21
fail:
  mov $0x4c01, %ax
  int $0x21

name: .asciz "SCREEN.BIN"
cursor: .word 0
ending: .word 0
mode: .byte 0, 0
breakVector: .word 0, 0
