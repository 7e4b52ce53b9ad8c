// The floor of an answer's start to its exit: a C++ program built with the
// same flags as kemi, that writes one line through the same streams and
// ends.
#include <iostream>

int main() { std::cout << "hello, world\n"; }
