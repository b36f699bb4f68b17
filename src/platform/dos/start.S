// The start of the .COM and its interrupt handlers. DOS loads the file at offset 100h of one
// segment, with CS, DS, ES and SS all on it and SP at its top, and jumps to its first byte.
  .code16

  .section .text.start, "ax", @progbits
  .globl _start
_start:
  cld
  // DOS gives a .COM all of its memory: it keeps its own 64 KB segment only, and stops when
  // it has less than that, since its stack grows down from the segment's top.
  mov $0x4a00, %ax
  mov $0x1000, %bx
  int $0x21
  jnc 3f
  mov $0x0900, %ax
  mov $tooLittleMemory, %dx
  int $0x21
  // DOS's error number for too little memory.
  mov $0x4c08, %ax
  int $0x21
3:
  // The compiler's 16-bit code addresses the stack through ESP.
  movzwl %sp, %esp
  // DOS does not clear the memory past the file: the program's zero-filled data lies there.
  mov $__bss_start, %di
  mov $__bss_end, %cx
  sub %di, %cx
  xor %al, %al
  rep stosb
  // The constructors of static objects, should any not be constant.
  mov $__init_array_start, %si
1:
  cmp $__init_array_end, %si
  jae 2f
  calll *(%si)
  add $4, %si
  jmp 1b
2:
  // The program's main, by its C++ name: a freestanding compiler gives main no other.
  calll _Z4mainv
  // main never returns; should it, the run still ends.
  mov $0x4cff, %ax
  int $0x21

// "Too little memory", in code page 852, for function 09h.
tooLittleMemory:
  .ascii "Kev\x82s a mem\xa2ria.\r\n$"

  .text
// int 1Bh, the BIOS's Ctrl-Break: only marks the break, which the program looks at itself.
  .globl dosBreakKeyHandler
dosBreakKeyHandler:
  movb $1, %cs:dosBreakMarked
  iret

// int 24h, a critical error: notes its number (DI's low byte) and answers "fail" (AL 3), so
// that the request fails at once, without DOS's prompt to retry. Where DOS allows no "fail"
// (AH bit 3 clear) it ends the run itself on "abort" (AL 2) and gives back int 23h and 24h, not
// int 1Bh: that one is put back here first, straight into the vector table, where a handler of
// int 24h may not ask DOS.
  .globl dosCriticalErrorHandler
dosCriticalErrorHandler:
  push %ax
  mov %di, %ax
  mov %al, %cs:dosCriticalError
  movb $1, %cs:dosCriticalErrorSeen
  pop %ax
  test $0x08, %ah
  jz 1f
  mov $3, %al
  iret
1:
  push %ds
  push %ax
  xor %ax, %ax
  mov %ax, %ds
  pushf
  cli
  mov %cs:dosFoundVectors, %ax
  mov %ax, 0x1b * 4
  mov %cs:dosFoundVectors + 2, %ax
  mov %ax, 0x1b * 4 + 2
  popf
  pop %ax
  pop %ds
  mov $2, %al
  iret

// int 23h, the break that DOS signals during one of its requests: the run ends at once, with
// the vectors given back first.
  .globl dosRequestBreakHandler
dosRequestBreakHandler:
  mov %cs, %ax
  mov %ax, %ds
  mov %ax, %es
  movzwl %sp, %esp
  cld
  calll dosEndOnRequestBreak
