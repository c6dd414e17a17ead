/* Second app source, left out of Win32 Release and given UTIL_TRACE. */
int util(void) { return 0; }
