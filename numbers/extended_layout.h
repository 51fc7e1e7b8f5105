#pragma once
// How an extended value is held. Where the program runs on the x87 unit (the
// build defines TALQUIRO_EXTENDED_IN_LONG_DOUBLE), in a long double, so that
// a value stays on the unit from one operation to the next; with the
// software arithmetic as its bits, also where the processor has an x87 unit,
// since DOS's emulators keep its registers as doubles and a long double
// passed through them would lose its last bits. Either way bits_of and
// of_bits give the value as the x87 keeps it in memory.

#include <bit>
#include <cfloat>
#include <cstdint>

// Sign, 15-bit exponent biased by 16383, and a 64-bit significand with an
// explicit integer bit.
struct extended_bits {
    uint64_t significand;
    uint16_t sign_exponent;

    bool operator==(const extended_bits&) const = default;
};

#if defined(TALQUIRO_EXTENDED_IN_LONG_DOUBLE)

static_assert(LDBL_MANT_DIG == 64 && LDBL_MIN_EXP == -16381 && LDBL_MAX_EXP == 16384,
              "an extended value in a long double needs the x87 long double");

struct extended {
    long double value;
};

// The bytes of a long double with the padding after its ten written out, so
// that a constant can be made from its bits. Packed: 32-bit Windows aligns a
// 64-bit member to 8 bytes, and its long double has 12.
struct [[gnu::packed]] long_double_image {
    uint64_t significand;
    uint16_t sign_exponent;
    uint16_t padding[(sizeof(long double) - 10) / 2];
};
static_assert(sizeof(long_double_image) == sizeof(long double));

constexpr extended of_bits(extended_bits bits) {
    return {std::bit_cast<long double>(long_double_image{bits.significand, bits.sign_exponent, {}})};
}

inline extended_bits bits_of(extended x) {
    const long_double_image image = std::bit_cast<long_double_image>(x.value);
    return {image.significand, image.sign_exponent};
}

#else

struct extended {
    extended_bits bits;
};

constexpr extended of_bits(extended_bits bits) { return {bits}; }
constexpr extended_bits bits_of(extended x) { return x.bits; }

#endif
