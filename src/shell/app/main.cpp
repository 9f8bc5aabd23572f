#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--version") {
            std::cout << "Rigwell " << RIGWELL_VERSION << '\n';
            return 0;
        }
    }
    std::cerr << "Rigwell: the desktop window is not built yet.\n";
    return 0;
}
