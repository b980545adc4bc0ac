// SPDX-FileCopyrightText: 2026 padbinder developers
// SPDX-License-Identifier: MIT

#include "Startup.h"

int main(int /*argc*/, char **argv)
{
    return padbinder::MainRoutine(argv[0]);
}
