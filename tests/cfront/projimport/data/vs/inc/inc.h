/* Header in the directory named by $(ProjectDir)..\inc; it defines INC. */
#define INC 1
