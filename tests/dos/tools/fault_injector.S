// FAULT.COM f n k v: stays resident and makes the n-th int 21h request of function f (all four
// in hexadecimal) after it fail, once, in the way k says:
//   1  DOS's error v (carry set, AX = v);
//   2  a device failure: int 24h with the critical error v on drive C, and the request failed
//      with error 83 when the handler answers "fail";
//   3  a short write: only half of the bytes written (a full disk);
//   4  a break: int 23h, as DOS signals a Ctrl-C during a request;
//   5  a device failure that allows no "fail", only "abort": int 24h as for 2, and the program
//      ended on "abort" as DOS ends it (here by function 4Ch, with exit code 0).
// It is disarmed by the first end of a program (function 4Ch), so that it acts on the next
// program run alone.
  .code16
  .section .text.start, "ax", @progbits
  .globl _start
_start:
  jmp install

previous: .word 0, 0
armed: .byte 1
function: .byte 0
count: .word 0
kind: .byte 0
value: .word 0

request:
  cmpb $0, %cs:armed
  je chain
  cmp $0x4c, %ah
  jne 1f
  movb $0, %cs:armed
  jmp chain
1:
  cmp %cs:function, %ah
  jne chain
  decw %cs:count
  jnz chain
  movb $0, %cs:armed
  cmpb $1, %cs:kind
  je error
  cmpb $2, %cs:kind
  je critical
  cmpb $3, %cs:kind
  je short
  cmpb $5, %cs:kind
  je abortOnly
  int $0x23
chain:
  ljmp *%cs:previous

error:
  mov %cs:value, %ax
failed:
  // The carry flag in the caller's flags, on the stack.
  push %bp
  mov %sp, %bp
  orw $1, 6(%bp)
  pop %bp
  iret

critical:
  push %di
  mov %cs:value, %di
  // A disk error on drive C, in its data area, with fail, retry and ignore allowed.
  mov $0x3e02, %ax
  int $0x24
  pop %di
  cmp $3, %al
  jne chain
  mov $83, %ax
  jmp failed

abortOnly:
  push %di
  mov %cs:value, %di
  // A disk error on drive C with retry and ignore allowed, but not fail.
  mov $0x3202, %ax
  int $0x24
  pop %di
  cmp $2, %al
  jne chain
  mov $0x4c00, %ax
  int $0x21

short:
  shr $1, %cx
  jmp chain

install:
  mov $0x81, %si
  call readHexNumber
  mov %al, function
  call readHexNumber
  mov %ax, count
  call readHexNumber
  mov %al, kind
  call readHexNumber
  mov %ax, value
  mov $0x3521, %ax
  int $0x21
  mov %bx, previous
  mov %es, previous+2
  mov $0x2521, %ax
  mov $request, %dx
  int $0x21
  mov $(install + 15), %dx
  shr $4, %dx
  mov $0x3100, %ax
  int $0x21
