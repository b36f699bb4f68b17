// HOLD.COM p (hexadecimal): stays resident with all the memory that DOS gave it but p
// paragraphs, so that the next program finds only p paragraphs (p times 16 bytes) free.
  .code16
  .section .text.start, "ax", @progbits
  .globl _start
_start:
  mov $0x81, %si
  call readHexNumber
  mov %ax, %cx
  // The segment past this program's memory, from its PSP, less its own segment.
  mov 0x02, %dx
  mov %cs, %ax
  sub %ax, %dx
  sub %cx, %dx
  mov $0x3100, %ax
  int $0x21
