#include "console_dialog.h"

int main() { return run_dialog(); }
