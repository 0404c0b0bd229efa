// The XScreenSaver hack's entry (hack_start.cpp is the hack).
#include "app/hack/hack_start.h"

int main(int argc, char** argv) {
    return RunHack(argc, argv);
}
