// The program's entry: everything happens in the start-up sequence.
#include "app/uarranque.h"

int main(int argc, char* argv[]) { return EjecutarPrograma(argc, argv); }
