/* Source of the lib project whose file name holds a blank. */
int lib(void) { return 0; }
