#pragma once
// Whether the long operations of the integer arithmetic (the sum, the
// product, the quotient) stay out of line. Where a program counts its
// bytes, a 16-bit or 32-bit one, the link would otherwise copy each into
// every place the conversion calls it from, for little gain. The
// WebAssembly module inlines them: an engine's call passes each extended
// value through the module's stack in memory, and inlined the operations
// keep their values in the engine's registers and take a constant operand
// as such, for a call of the module about a third shorter in a module
// twice the size.

#if defined(__wasm__)
#define TALQUIRO_LONG_OPERATION
#else
#define TALQUIRO_LONG_OPERATION [[gnu::noinline]]
#endif
