/* Source listed only in Release, where its own settings define OLD_old. */
int old;
