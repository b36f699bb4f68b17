// SETUP.COM m c (hexadecimal): sets the BIOS's video mode m, then, in a text mode, blanks the
// screen in the colours c with the cursor at its top-left corner: the display that the program
// under test then finds.
  .code16
  .section .text.start, "ax", @progbits
  .globl _start
_start:
  mov $0x81, %si
  call readHexNumber
  mov %ax, %bx
  call readHexNumber
  mov %ax, %cx
  mov %bl, %al
  mov $0x00, %ah
  int $0x10
  mov %cl, %bh
  mov $0x0600, %ax
  xor %cx, %cx
  mov $0x184f, %dx
  int $0x10
  mov $0x0200, %ax
  xor %bh, %bh
  xor %dx, %dx
  int $0x10
  mov $0x4c00, %ax
  int $0x21

