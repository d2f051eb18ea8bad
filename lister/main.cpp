#include "lister/run.h"

// The lister takes no arguments; any given are ignored.
int main() {
    return lister::run_lister();
}
