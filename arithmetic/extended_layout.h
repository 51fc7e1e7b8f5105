#pragma once
// How an extended value is held. Where the program runs on the x87 unit (the
// build defines TALQUIRO_EXTENDED_IN_LONG_DOUBLE), in a long double, so that
// a value stays on the unit from one operation to the next; with the
// integer arithmetic as its bits, also where the processor has an x87 unit,
// since DOS's emulators keep its registers as doubles and a long double
// passed through them would lose its last bits. Either way bits_of and
// of_bits give the value as the x87 keeps it in memory, and constant_value
// gives a double's value exactly, evaluated where it is compiled when the
// double is a constant.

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

// The extended value of the double with these bits, exactly: a subnormal
// double is a normal extended value. Requires a finite double.
constexpr extended_bits extended_of_double(uint64_t double_bits) {
    const uint16_t sign = (double_bits >> 63) != 0 ? uint16_t{0x8000} : uint16_t{0};
    const int field = static_cast<int>(double_bits >> 52 & 0x7FF);
    const uint64_t fraction = double_bits & 0xFFFFFFFFFFFFF;
    if (field != 0)
        return {(fraction | uint64_t{1} << 52) << 11, static_cast<uint16_t>(sign | (field - 1023 + 16383))};
    if (fraction == 0) return {0, sign};
    // fraction × 2^-1074, its leading one moved to the top.
    const int lead = std::countl_zero(fraction);
    return {fraction << lead, static_cast<uint16_t>(sign | (-1074 + 63 - lead + 16383))};
}

// The same of a single.
constexpr extended_bits extended_of_single(uint32_t single_bits) {
    const uint16_t sign = (single_bits >> 31) != 0 ? uint16_t{0x8000} : uint16_t{0};
    const int field = static_cast<int>(single_bits >> 23 & 0xFF);
    const uint32_t fraction = single_bits & 0x7FFFFF;
    if (field != 0)
        return {static_cast<uint64_t>(fraction | uint32_t{1} << 23) << 40,
                static_cast<uint16_t>(sign | (field - 127 + 16383))};
    if (fraction == 0) return {0, sign};
    // fraction × 2^-149, its leading one moved to the top.
    const int lead = std::countl_zero(fraction);
    return {static_cast<uint64_t>(fraction << lead) << 32, static_cast<uint16_t>(sign | (-149 + 31 - lead + 16383))};
}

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

constexpr extended constant_value(double value) { return {value}; }

#else

struct extended {
    extended_bits bits;
};

constexpr extended of_bits(extended_bits bits) { return {bits}; }
constexpr extended_bits bits_of(extended x) { return x.bits; }

constexpr extended constant_value(double value) { return {extended_of_double(std::bit_cast<uint64_t>(value))}; }

#endif
