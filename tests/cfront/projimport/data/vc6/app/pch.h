/* Forced include of the app project's Win32 Debug configuration; it defines PCH. */
#define PCH 1
