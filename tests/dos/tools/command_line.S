// What the test tools share: reading their command line, at offset 81h of their segment.
  .code16
  .text

// A hexadecimal number from the command line at SI into AX, the blanks before it skipped; SI
// past it. DL is lost.
  .globl readHexNumber
readHexNumber:
  xor %ax, %ax
1:
  movb (%si), %dl
  cmp $' ', %dl
  jne 2f
  inc %si
  jmp 1b
2:
  movb (%si), %dl
  sub $'0', %dl
  jb 4f
  cmp $9, %dl
  jbe 3f
  and $0xdf, %dl
  sub $7, %dl
  cmp $10, %dl
  jb 4f
  cmp $15, %dl
  ja 4f
3:
  shl $4, %ax
  or %dl, %al
  inc %si
  jmp 2b
4:
  ret
