// zp: the command-line publisher.
#include "zp/zp.h"

int main(int argc, char** argv) { zpMain(argc, argv); }
