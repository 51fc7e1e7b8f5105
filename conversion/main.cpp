// The start of the process.

#include "conversion/main_flow.h"
#include "numbers/extended.h"

int main() {
    set_arithmetic_settings();
    run_conversion();
}
