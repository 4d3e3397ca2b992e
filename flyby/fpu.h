// Double precision for the fly-by's arithmetic whatever the host left in the x87 control
// word. A host that renders with Direct3D commonly runs the x87 unit at 24-bit precision;
// the 32-bit build does its double arithmetic there and would silently compute in single
// precision. Elsewhere (SSE arithmetic) these do nothing.
#ifndef TAILWISP_FLYBY_FPU_H
#define TAILWISP_FLYBY_FPU_H

#include <cstdint>

#if defined(__i386__) && defined(__GNUC__)

typedef uint16_t FpuControl;

static const uint16_t FPU_PRECISION_AND_ROUNDING = 0x0F00;  // bits 8-11 of the control word
static const uint16_t FPU_DOUBLE_NEAREST = 0x0200;          // 53-bit precision, round to nearest

// Sets 53-bit precision and round-to-nearest and returns the caller's control word.
static inline FpuControl Fpu_EnterDouble(void)
{
    FpuControl saved;
    __asm__ volatile("fnstcw %0" : "=m"(saved) : : "memory");
    const FpuControl wanted = static_cast<FpuControl>((saved & ~FPU_PRECISION_AND_ROUNDING) | FPU_DOUBLE_NEAREST);
    __asm__ volatile("fldcw %0" : : "m"(wanted) : "memory");
    return saved;
}

// Puts the caller's control word back exactly as it was.
static inline void Fpu_Restore(FpuControl saved)
{
    __asm__ volatile("fldcw %0" : : "m"(saved) : "memory");
}

#else

typedef int FpuControl;
static inline FpuControl Fpu_EnterDouble(void) { return 0; }
static inline void Fpu_Restore(FpuControl) {}

#endif

#endif
