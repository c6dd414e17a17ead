/* Source in a nested folder, listed as nested/deep.c in both configurations. */
int deep;
