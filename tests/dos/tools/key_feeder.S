// FEED.COM: stays resident and types the keys of KEYS.BIN (in the current directory) into the
// BIOS's keyboard buffer on the timer's ticks, as many as the buffer takes. Each key is a word:
// its scan code in the high byte, its character in the low one. The word FFFFh is a
// Ctrl-Break, given as the BIOS gives it (the empty key in the buffer, the break flag, int 1Bh)
// once every key before it has been read and its echo shown.
  .code16
  .section .text.start, "ax", @progbits
  .globl _start
_start:
  jmp install

previous: .word 0, 0       // the timer hook found
next: .word table          // the next key to type
end: .word table           // past the last key
emptyTicks: .byte 0        // the ticks for which the buffer has been empty before a break

tick:
  pushf
  lcall *%cs:previous
  push %ax
  push %bx
  push %cx
  push %si
  push %ds
  mov %cs, %ax
  mov %ax, %ds
  mov next, %si
1:
  cmp end, %si
  jae 3f
  mov (%si), %cx
  cmp $0xffff, %cx
  je 2f
  mov $0x05, %ah
  int $0x16
  test %al, %al
  jnz 3f
  add $2, %si
  jmp 1b
2:
  // The break, once the buffer has been empty for two ticks: the program has read the keys
  // before it and shown their echo.
  push %ds
  mov $0x40, %ax
  mov %ax, %ds
  mov 0x1a, %ax
  cmp 0x1c, %ax
  jne 5f
  pop %ds
  incb emptyTicks
  cmpb $2, emptyTicks
  jb 3f
  push %ds
  mov $0x40, %ax
  mov %ax, %ds
  orb $0x80, 0x71
  pop %ds
  xor %cx, %cx
  mov $0x05, %ah
  int $0x16
  int $0x1b
  add $2, %si
  jmp 1b
5:
  pop %ds
  movb $0, emptyTicks
3:
  mov %si, next
  pop %ds
  pop %si
  pop %cx
  pop %bx
  pop %ax
  iret

table:
  .space 1024
tableEnd:

install:
  mov $0x3d00, %ax
  mov $keysName, %dx
  int $0x21
  jc 1f
  mov %ax, %bx
  mov $0x3f00, %ax
  mov $1024, %cx
  mov $table, %dx
  int $0x21
  jc 1f
  add %ax, end
  mov $0x3e00, %ax
  int $0x21
  mov $0x351c, %ax
  int $0x21
  mov %bx, previous
  mov %es, previous+2
  mov $0x251c, %ax
  mov $tick, %dx
  int $0x21
  // Resident up to the table's end, in paragraphs.
  mov $(tableEnd + 15), %dx
  shr $4, %dx
  mov $0x3100, %ax
  int $0x21
1:
  mov $0x4c01, %ax
  int $0x21

keysName: .asciz "KEYS.BIN"
