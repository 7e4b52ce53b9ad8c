// Writes kemi's bash completion, made from its table of options, to the
// file named by its one argument.
#include <fstream>
#include <iostream>

#include "cli/command_line.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: kemi_completion FILE\n";
        return 2;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << kemi::cli::BashCompletion();
    out.close();
    if (!out) {
        std::cerr << "kemi_completion: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
