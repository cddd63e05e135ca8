// Returns the constant 1 and reads or changes no state.
int HVPlaceholder() { return 1; }
