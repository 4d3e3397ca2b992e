# Judges every instruction of `objdump -d --no-show-raw-insn` (AT&T syntax, on its input)
# against the list of what a processor executes; cmake/check-instructions.cmake runs it.
#   -v level=pentium|i686      the processor: the Pentium (P5), or the Pentium Pro (P6)
#   -v processor=TEXT          its name in the verdict
#   -v symbols=FILE            optional: `nm -n` of the program, for the routines' names and extents
#   -v exceptions=FILE         optional: routines allowed named instructions beyond the level,
#                              and constants among the code
# Prints the verdict; exits 0 when every instruction is the level's, 1 when one is not, 2 on a
# fault of its inputs.
#
# An instruction is allowed when its mnemonic is on the level's list (below), every prefix word
# before it fits it, and no operand names a register the level lacks. Whatever objdump cannot
# name, `(bad)` or `.byte`, is not: on the processor it is an invalid opcode too.

# ---- The lists -------------------------------------------------------------------------------

# The 8086-486 integer and system instructions, and the Pentium's own (cpuid, rdtsc, the
# model-specific registers, rsm, cmpxchg8b), as objdump names them. SIZED take an operand-size
# suffix (b, w, l) or none; PLAIN never do. The condition codes are added to j, set and cmov.
function pentium_lists() {
  add_words("add adc and cmp or sbb sub test xor mov lea neg not inc dec mul imul div idiv " \
            "rcl rcr rol ror sal sar shl shr shld shrd bt bts btr btc bsf bsr bswap " \
            "xchg cmpxchg xadd movs cmps scas lods stos ins outs in out movsx movzx " \
            "push pop pusha popa pushf popf enter leave call jmp ret lcall ljmp lret iret " \
            "bound lds les lfs lgs lss xlat lgdt sgdt lidt sidt lldt sldt ltr str lmsw smsw " \
            "lar lsl verr verw arpl", sized)
  add_words("movsbw movsbl movswl movzbw movzbl movzwl cbtw cwtl cwtd cltd " \
            "clc stc cmc cld std cli sti lahf sahf aaa aas aad aam daa das " \
            "nop int int3 into hlt wait clts invd wbinvd invlpg " \
            "cpuid rdtsc rdmsr wrmsr rsm cmpxchg8b jcxz jecxz loop loope loopz loopne loopnz", plain)
  for (c in conditions) {
    plain["j" c] = 1
    plain["set" c] = 1
  }
  # The 387's, which the Pentium's x87 unit executes. X87_SIZED take s (single, 16-bit
  # integer), l (double, 32-bit integer), t (extended) or ll (64-bit integer), or none.
  add_words("fld fst fstp fild fist fistp fadd fsub fsubr fmul fdiv fdivr fiadd fisub fisubr " \
            "fimul fidiv fidivr fcom fcomp ficom ficomp fbld fbstp fldenv fstenv fnstenv " \
            "frstor fsave fnsave", x87_sized)
  add_words("faddp fsubp fsubrp fmulp fdivp fdivrp fcompp fucom fucomp fucompp fxch fchs fabs " \
            "ftst fxam fld1 fldl2t fldl2e fldpi fldlg2 fldln2 fldz f2xm1 fyl2x fyl2xp1 fptan " \
            "fpatan fxtract fprem fprem1 fdecstp fincstp fsqrt fsincos frndint fscale fsin fcos " \
            "fnop fclex fnclex finit fninit fldcw fstcw fnstcw fstsw fnstsw ffree fwait", plain)
}

# The Pentium Pro's additions: the conditional moves and the flag-setting compares, ud2,
# rdpmc, and the long NOPs of the 0F 18-1F space (nopl, nopw, `nop` with an operand), which
# the P6 decodes as NOPs. Two newer forms run on it as an older instruction: pause (rep nop)
# as a nop, and tzcnt (rep bsf), which GCC writes only where the operand cannot be zero and
# there gives what bsf gives. lzcnt (rep bsr) does not: bsr counts from the other end.
# sysenter and sysexit came with the Pentium II: the Pentium Pro faults on them.
function pentium_pro_lists() {
  for (c in conditions)
    sized["cmov" c] = 1
  add_words("fcmovb fcmove fcmovbe fcmovu fcmovnb fcmovne fcmovnbe fcmovnu " \
            "fcomi fcomip fucomi fucomip ud2 rdpmc nopl nopw pause", plain)
  sized["tzcnt"] = 1
  long_nop = 1
}

function other_lists() {
  add_words("o no b c nae ae nb nc e z ne nz be na a nbe s ns p pe np po l nge ge nl le ng g nle",
            conditions)
  # Prefixes objdump prints as words: the segments (unused by the instruction), the sizes
  # (redundant: a used one shows in the operands), lock and the repeats, judged below.
  add_words("cs ds es fs gs ss data16 addr16 data32 addr32 lock rep repz repe repnz repne", prefixes)
  add_words("rep repz repe repnz repne", repeats)
  # What lock may precede, with a memory destination; on anything else the processor faults.
  add_words("add adc and btc btr bts cmpxchg cmpxchg8b dec inc neg not or sbb sub xor xadd xchg",
            lockable)
  add_words("movs cmps scas lods stos ins outs", strings)
}

function add_words(text, set,    n, i, word) {
  n = split(text, word, " ")
  for (i = 1; i <= n; i++)
    set[word[i]] = 1
}

# ---- Judging ---------------------------------------------------------------------------------

# 1 when the mnemonic is the level's, suffixes read; remembered, as a program repeats few.
function allowed(m,    n, ok) {
  if (m in verdicts)
    return verdicts[m]
  n = length(m)
  ok = (m in plain) || (m in sized) || (m in x87_sized)
  if (!ok && n > 1 && index("bwl", substr(m, n)) && (substr(m, 1, n - 1) in sized))
    ok = 1
  if (!ok && n > 1 && index("slt", substr(m, n)) && (substr(m, 1, n - 1) in x87_sized))
    ok = 1
  if (!ok && n > 2 && substr(m, n - 1) == "ll" && (substr(m, 1, n - 2) in x87_sized))
    ok = 1
  verdicts[m] = ok
  return ok
}

# The mnemonic without its operand-size suffix: movsl is movs, addl add.
function stem(m,    n) {
  if ((m in sized) || (m in plain))
    return m
  n = length(m)
  if (n > 1 && index("bwl", substr(m, n)) && (substr(m, 1, n - 1) in sized))
    return substr(m, 1, n - 1)
  return m
}

# 1 when an operand (the last, the destination, unless ANY) is in memory: "(%ecx)",
# "-0x4(%eax)", "%es:(%edi)", a bare address; not "%eax" or "$0x1".
function in_memory(operands, any,    s, n, i, operand) {
  s = operands
  gsub(/\([^)]*\)/, "()", s)
  n = split(s, operand, ",")
  for (i = any ? 1 : n; i <= n; i++)
    if (operand[i] != "" && (operand[i] ~ /\(/ || operand[i] !~ /^[%$]/))
      return 1
  return 0
}

# Why a prefix does not fit the instruction after it, or "".
function prefix_fault(prefix, m, operands,    s) {
  s = stem(m)
  if (prefix == "lock" && !((s in lockable) && in_memory(operands, s == "xchg")))
    return "lock on no memory operand of an instruction that takes it"
  if ((prefix in repeats) && !(s in strings))
    return prefix " on no string instruction"
  return ""
}

function hex(text,    i, n, digit) {
  n = 0
  text = tolower(text)
  for (i = 1; i <= length(text); i++) {
    digit = index("0123456789abcdef", substr(text, i, 1))
    if (digit == 0)
      break
    n = n * 16 + digit - 1
  }
  return n
}

# The routine holding ADDRESS, as "name+0xoffset", from the symbol table; "" without one.
function routine_at(address,    lo, hi, mid) {
  if (routines == 0 || address < start[1])
    return ""
  lo = 1
  hi = routines
  while (lo < hi) {
    mid = int((lo + hi + 1) / 2)
    if (start[mid] <= address) lo = mid
    else hi = mid - 1
  }
  return sprintf("%s+0x%x", name[lo], address - start[lo])
}

# 1 when the exception holding ADDRESS allows M, unprefixed when PLAIN, which it counts: a
# constant allows anything, as it is no code.
function excepted(address, m, plain,    g) {
  for (g = 1; g <= entries; g++)
    if (address >= entry_start[g] && address < entry_end[g]) {
      if (entry_allows[g] == " * ") {
        data_count++
        return 1
      }
      if (plain && index(entry_allows[g], " " m " ")) {
        entry_used[g, m]++
        guarded_count++
        return 1
      }
    }
  return 0
}

# ---- Reading ---------------------------------------------------------------------------------

# The text symbols of `nm -n`, in address order; each routine ends where the next address begins.
function read_symbols(file,    line, field) {
  while ((getline line < file) > 0) {
    if (split(line, field, " ") == 3 && (field[2] == "T" || field[2] == "t")) {
      routines++
      start[routines] = hex(field[1])
      name[routines] = field[3]
      index_of[field[3]] = routines
      named[field[3]]++
    }
  }
  close(file)
}

function next_address(k,    i) {
  for (i = k + 1; i <= routines; i++)
    if (start[i] > start[k])
      return start[i]
  return 2 ^ 53
}

# Lines "routine mnemonic...", or "symbol *" for a constant; "#" starts a comment.
function read_exceptions(file,    line, field, n, i, k) {
  while ((getline line < file) > 0) {
    sub(/#.*/, "", line)
    n = split(line, field, " ")
    if (n == 0)
      continue
    if (n == 1) {
      problems = problems "\n  " file ": " field[1] " names no instruction and no *"
      continue
    }
    if (!(field[1] in index_of)) {
      problems = problems "\n  " file ": " field[1] " is not in the program's symbols"
      continue
    }
    if (named[field[1]] > 1) {
      problems = problems "\n  " file ": " named[field[1]] " routines are named " field[1]
      continue
    }
    entries++
    k = index_of[field[1]]
    entry_name[entries] = field[1]
    entry_start[entries] = start[k]
    entry_end[entries] = next_address(k)
    entry_allows[entries] = " "
    for (i = 2; i <= n; i++)
      entry_allows[entries] = entry_allows[entries] field[i] " "
  }
  close(file)
}

BEGIN {
  other_lists()
  pentium_lists()
  if (level == "i686")
    pentium_pro_lists()
  else if (level != "pentium") {
    print "level " level ": expected pentium or i686"
    input_fault = 1
    exit 2
  }
  if (symbols != "")
    read_symbols(symbols)
  if (exceptions != "") {
    if (routines == 0) {
      print "the exceptions (" exceptions ") need the program's symbols"
      input_fault = 1
      exit 2
    }
    read_exceptions(exceptions)
  }
  LISTED_MAX = 200        # failures listed one by one; the tally counts them all
}

# "0043b930 <_fesetround>:" heads a routine in a listing with symbols.
/^[0-9a-f]+ <.*>:$/ {
  header_start = hex($1)
  header_name = substr($2, 2, length($2) - 3)
  next
}

# "  43b963:\tstmxcsr 0xc(%esp)": the address, the prefix words, the mnemonic, the operands
# (with no space in them) and perhaps the symbol a jump goes to.
/^ *[0-9a-f]+:\t/ {
  instructions++
  for (i = 2; i <= NF && ($i in prefixes); i++)
    ;
  m = $i
  operands = i < NF ? $(i + 1) : ""
  fault = ""
  if (i > NF)
    fault = "a prefix on no instruction"
  else if (!allowed(m) || (m == "nop" && operands != "" && !long_nop))
    fault = "beyond"
  else {
    for (p = 2; p < i && fault == ""; p++)
      fault = prefix_fault($p, m, operands)
    # Registers of MMX, SSE, AVX, AVX-512's masks and MPX; and the 486's test registers,
    # which the Pentium dropped.
    if (fault == "" && operands ~ /%(mm|xmm|ymm|zmm)[0-9]|%k[0-7]|%bnd[0-3]|%tr[0-7]/)
      fault = "a register the processor lacks"
  }
  if (fault == "")
    next
  address = hex($1)
  if (entries && excepted(address, m, fault == "beyond" && i == 2))
    next

  key = $2
  for (p = 3; p <= i && p <= NF; p++)
    key = key " " $p
  if (!(key in tally))
    keys[++kinds] = key
  tally[key]++
  offending++
  if (offending <= LISTED_MAX) {
    where = routine_at(address)
    if (where == "" && header_name != "")
      where = sprintf("%s+0x%x", header_name, address - header_start)
    text = substr($0, index($0, "\t") + 1)
    line = sprintf("%x", address) (where != "" ? " <" where ">" : "") ": " text
    if (m == "(bad)" || m == ".byte")
      fault = "bytes that are no instruction"
    listed = listed "\n  " line (fault != "beyond" ? "   (" fault ")" : "")
  }
}

END {
  if (input_fault)        # END runs after an exit in BEGIN too
    exit 2
  if (instructions == 0) {
    print "the disassembly holds no instructions"
    exit 2
  }
  for (g = 1; g <= entries; g++) {
    n = split(entry_allows[g], word, " ")
    for (i = 1; i <= n; i++)
      if (word[i] != "*" && !((g, word[i]) in entry_used))
        problems = problems "\n  " exceptions ": the routine " entry_name[g] " holds no " word[i] \
                   ": take it off the list"
  }
  if (offending) {
    summary = ""
    for (k = 1; k <= kinds; k++)
      summary = summary (k > 1 ? ", " : "") keys[k] " x" tally[keys[k]]
    more = offending > LISTED_MAX ? "\n  ... and " (offending - LISTED_MAX) " more" : ""
    print offending " of " instructions " instructions are beyond " processor ":\n  counted: " summary listed more problems
    exit 1
  }
  if (problems != "") {
    print instructions " instructions, all of " processor ", but the list of exceptions is out of date:" problems
    exit 1
  }
  verdict = instructions " instructions, all of " processor
  if (guarded_count || data_count) {
    list = exceptions
    sub(/.*\//, "", list)
    verdict = verdict ", but for " guarded_count " in routines that ask the processor first and " \
              data_count " in constants among the code (" list ")"
  }
  print verdict
}
