#include "tools/movietool/MovieTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    return RunMovieTool(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
