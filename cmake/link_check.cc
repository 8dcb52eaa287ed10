// Linked with every object of the engine's libraries (whole archives), so that
// two definitions of one function, or a declared function that nothing
// defines, fail the build instead of being resolved silently by archive order.
int main() { return 0; }
