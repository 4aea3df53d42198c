/*
 * Program entry point; the command line and the exit code pass straight through RunInstaller.
 */
#include "app/installer_main.h"

int main(int argc, char** argv) {
    return vx::RunInstaller(argc, argv);
}
