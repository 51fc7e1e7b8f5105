// The public extended arithmetic, forwarded to the selected backend.

#include <bit>

#include "numbers/extended.h"
#include "numbers/extended_integer.h"
#include "tests/arithmetic_backends.h"
#include "tests/arithmetic_switch.h"
#include "tests/mpfr_arithmetic.h"

arithmetic_backend selected_backend = arithmetic_backend::integer;

const bool native_backend_present = native_operations != nullptr;

namespace {

// The integer arithmetic on the bits of the values, as the product's
// numbers/use_integer_arithmetic.cpp calls it.
const backend_operations integer_operations{
    integer_arithmetic::set_arithmetic_settings,
    [](double value) { return of_bits(integer_arithmetic::load_double(std::bit_cast<uint64_t>(value))); },
    [](float value) { return of_bits(integer_arithmetic::load_single(std::bit_cast<uint32_t>(value))); },
    [](uint64_t value) { return of_bits(integer_arithmetic::load_integer(value)); },
    [](extended a, extended b) { return of_bits(integer_arithmetic::add(bits_of(a), bits_of(b))); },
    [](extended a, extended b) { return of_bits(integer_arithmetic::subtract(bits_of(a), bits_of(b))); },
    [](extended a, extended b) { return of_bits(integer_arithmetic::multiply(bits_of(a), bits_of(b))); },
    [](extended a, extended b) { return of_bits(integer_arithmetic::divide(bits_of(a), bits_of(b))); },
    [](extended x) { return of_bits(integer_arithmetic::floor_value(bits_of(x))); },
    [](extended x) { return integer_arithmetic::to_table_index(bits_of(x)); },
    [](extended a, extended b) { return integer_arithmetic::compare_values(bits_of(a), bits_of(b)); },
    [](extended x) { return std::bit_cast<double>(integer_arithmetic::store_double(bits_of(x))); },
    [](extended x) { return std::bit_cast<float>(integer_arithmetic::store_single(bits_of(x))); },
};

const backend_operations reference_operations{
    mpfr_arithmetic::set_arithmetic_settings,
    [](double value) { return mpfr_arithmetic::load(value); },
    [](float value) { return mpfr_arithmetic::load(value); },
    mpfr_arithmetic::load_integer,
    mpfr_arithmetic::add,
    mpfr_arithmetic::subtract,
    mpfr_arithmetic::multiply,
    mpfr_arithmetic::divide,
    mpfr_arithmetic::floor_value,
    mpfr_arithmetic::to_table_index,
    mpfr_arithmetic::compare_values,
    mpfr_arithmetic::store_double,
    mpfr_arithmetic::store_single,
};

const backend_operations& selected() {
    switch (selected_backend) {
    case arithmetic_backend::native: return *native_operations;
    case arithmetic_backend::integer: return integer_operations;
    case arithmetic_backend::reference: return reference_operations;
    }
    return integer_operations;
}

}  // namespace

// Every backend is ready at every moment, whichever is selected later.
void set_arithmetic_settings() {
    if (native_operations != nullptr) native_operations->set_arithmetic_settings();
    integer_operations.set_arithmetic_settings();
    reference_operations.set_arithmetic_settings();
}

extended load(double value) { return selected().load_double(value); }
extended load(float value) { return selected().load_single(value); }
extended load_integer(uint64_t value) { return selected().load_integer(value); }

extended operator+(extended a, extended b) { return selected().add(a, b); }
extended operator-(extended a, extended b) { return selected().subtract(a, b); }
extended operator*(extended a, extended b) { return selected().multiply(a, b); }
extended operator/(extended a, extended b) { return selected().divide(a, b); }

extended floor_value(extended x) { return selected().floor_value(x); }
int16_t to_table_index(extended x) { return selected().to_table_index(x); }
ordering compare_values(extended a, extended b) { return selected().compare_values(a, b); }

double store_double(extended x) { return selected().store_double(x); }
float store_single(extended x) { return selected().store_single(x); }
