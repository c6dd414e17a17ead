/* Header in the $(SolutionDir)lib directory that main.cpp includes; it defines LIB. */
#define LIB 1
