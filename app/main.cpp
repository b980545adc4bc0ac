#include "Startup.h"

int main(int /*argc*/, char **argv)
{
    return padbinder::MainRoutine(argv[0]);
}
