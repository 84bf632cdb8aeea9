/* A C program that does nothing: the start-up benchmark times it beside korvel,
   built and linked as korvel is, so that what a call of korvel costs above the
   start of any process is its own work. */
int main(void) { return 0; }
