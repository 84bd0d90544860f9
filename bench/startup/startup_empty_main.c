/* A program that does nothing: its processor time is what loading and
   starting it costs (the libraries it is linked against, their relocations
   and constructors). Built twice, once against the engine and the toolkit,
   once against cairo alone. */
int main(void) { return 0; }
