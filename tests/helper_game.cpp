// Stands in for the running game: holds the file it is given (its log) open for appending, prints
// "ready" and waits until a line comes on its input or it is killed.
//   helper_game [<log>]

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc > 2)
        return 2;
    std::FILE *log = argc == 2 ? std::fopen(argv[1], "ab") : nullptr;
    if (argc == 2 && !log)
        return 1;
    std::puts("ready");
    std::fflush(stdout);
    char line[16];
    const bool told = std::fgets(line, sizeof line, stdin) != nullptr;
    if (log)
        std::fclose(log);
    return told ? 0 : 1;
}
