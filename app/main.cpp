// Program entry: the arguments joined into one command line for the start
// function. Built twice: the program and, with ZIRIREDO_DESIGNER, the theme
// designer.
#include <string>

#include "slv/Start.h"

int main(int argc, char** argv) {
    std::wstring const line = slv::JoinArguments(argc, argv);
#ifdef ZIRIREDO_DESIGNER
    return SLV_StartVedizEviruruv(line.c_str());
#else
    return SLV_StartSleeveForge(line.c_str());
#endif
}
