/* Declares one variable; none of the solution's listed files is this one. */
int tool;
