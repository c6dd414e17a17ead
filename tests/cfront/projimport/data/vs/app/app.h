/* Header listed among the solution project's files in both configurations. */
int app_h;
