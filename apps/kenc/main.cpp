// kenc: the command-line analyzer and database tool.
#include "kenc/kenc.h"

int main(int argc, char** argv) { kencMain(argc, argv); }
