// The start of the process.

#include "conversion/main_flow.h"
#include "failure/start_up.h"

int main() {
    start_up();
    run_conversion();
}
